/*
 * A QIODevice that passes a PDF writer's bytes to a QSaveFile, or holds them in memory first.
 * start opens the save file and this device; hold, held and releaseHeld let the caller patch early
 * bytes; commit writes the held bytes, closes and renames; discard or destruction cancels. Once
 * m_error is set or the file reports an error, writeData refuses further writes.
 */
#include "devices/qt/PdfOutput.h"

namespace corvena {

PdfOutput::~PdfOutput() {
    discard();
}

bool PdfOutput::start(const QString& path) {
    // Any earlier document is dropped first, so one device can serve several.
    discard();
    m_error.clear();
    m_held.clear();
    m_holding = false;
    auto file = std::make_unique<QSaveFile>(path);
    // Unbuffered: a short write is seen at once, and retried to get the
    // system's reason (QSaveFile would rename a file whose last buffered
    // write failed).
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_error = file->errorString();
        return false;
    }
    m_file = std::move(file);
    // Opening the device itself lets QIODevice::write reach writeData.
    return open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void PdfOutput::hold() {
    m_holding = true;
}

void PdfOutput::releaseHeld() {
    m_holding = false;
    if (!m_held.isEmpty()) {
        // m_held is emptied before writing, and holding is already off, so the bytes go to the
        // file.
        const QByteArray bytes = std::exchange(m_held, {});
        writeData(bytes.constData(), bytes.size());
    }
}

bool PdfOutput::failed() const {
    return !m_error.isEmpty() || (m_file && m_file->error() != QFileDevice::NoError);
}

bool PdfOutput::commit() {
    if (!m_file) {
        return false;
    }
    releaseHeld();
    close();
    // A failed write blocks the rename.
    const bool done = !failed() && m_file->flush() && m_file->commit();
    if (!done) {
        noteFileError();
    }
    m_file.reset();  // an uncommitted temporary file goes with it
    return done;
}

void PdfOutput::discard() {
    if (isOpen()) {
        close();
    }
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();
    }
    m_held.clear();
    m_holding = false;
}

qint64 PdfOutput::readData(char* /*data*/, qint64 /*maxSize*/) {
    return -1;
}

qint64 PdfOutput::writeData(const char* data, qint64 size) {
    // Held bytes are accepted even without a file.
    if (m_holding) {
        m_held.append(data, size);
        return size;
    }
    if (!m_file || failed()) {
        return -1;
    }
    for (qint64 done = 0; done < size;) {
        const qint64 written = m_file->write(data + done, size - done);
        // A write of 0 or less is a failure: its reason is kept and -1 returned.
        if (written <= 0) {
            noteFileError();
            return -1;
        }
        done += written;
    }
    return size;
}

void PdfOutput::noteFileError() {
    // The first reason is kept; later failures do not overwrite it.
    if (m_error.isEmpty() && m_file) {
        m_error = m_file->errorString();
    }
    if (m_error.isEmpty()) {
        m_error = QStringLiteral("Unknown error");
    }
}

bool fixPdfCreationDate(QByteArray& header, QByteArrayView date) {
    static constexpr QByteArrayView kKey = "/CreationDate (";
    const qsizetype start = header.indexOf(kKey);
    if (start < 0) {
        return false;
    }
    const qsizetype valueStart = start + kKey.size();
    const qsizetype valueEnd = header.indexOf(')', valueStart);
    if (valueEnd < 0 || date.size() > valueEnd - valueStart) {
        return false;
    }
    // "(date)" followed by blanks up to where the old value's ")" was.
    QByteArray replacement = date.toByteArray();
    replacement.append(')');
    // An old value of 20 bytes and a date of 16 give the date, ")" and 4 blanks: 21 bytes
    // replacing the old value and its ")".
    replacement.append(valueEnd - valueStart - date.size(), ' ');
    header.replace(valueStart, replacement.size(), replacement);
    return true;
}

}  // namespace corvena
