; CHECKSUM.ASM - 16-bit additive checksum of a buffer
;
; Entry:  DS:SI -> buffer, CX = length in bytes
; Exit:   AX = sum of all bytes, modulo 65536
;         SI advanced past the buffer, CX = 0

        .MODEL  SMALL
        .CODE

COMMENT ~
        The loop adds one byte at a time.  A word-at-a-time version
        is faster but must handle an odd length and alignment, which
        this routine leaves to its caller.
~

        PUBLIC  Checksum
Checksum PROC   NEAR
        xor     ax, ax          ; running sum
        xor     bh, bh          ; high byte of BX stays zero
        jcxz    Done            ; empty buffer: sum is 0
Next:
        mov     bl, [si]        ; fetch one byte
        add     ax, bx
        inc     si
        loop    Next
Done:
        ret
Checksum ENDP

        END
