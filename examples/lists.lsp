;;; lists.lsp -- small list utilities

(defun flatten (tree)
  "Return the atoms of TREE in order, as one flat list."
  (cond ((null tree) nil)
        ((atom tree) (list tree))
        (t (append (flatten (car tree))
                   (flatten (cdr tree))))))

(defun chunk (items size)
  ;; Split ITEMS into lists of SIZE elements; the last may be shorter.
  (if (null items)
      nil
      (cons (subseq items 0 (min size (length items)))
            (chunk (nthcdr size items) size))))

(defun frequencies (items)
  "Count each distinct element; a semicolon ; inside a string is text."
  (let ((table (make-hash-table :test #'equal)))
    (dolist (item items)
      (incf (gethash item table 0)))   ; missing keys start at 0
    table))
