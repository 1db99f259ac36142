#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QSaveFile>
#include <QString>
#include <memory>

namespace corvena {

/// Where the bytes of one PDF file go. They are written to a temporary file
/// beside the target, which takes the target's name only when the document
/// is complete: an abandoned or failed document leaves nothing behind, and an
/// older file of the same name stays as it was. The first bytes can be held
/// back in memory and patched before they are written.
class PdfOutput final : public QIODevice {
public:
    PdfOutput() = default;
    ~PdfOutput() override;
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

    /// Creates the temporary file; false with error() when it cannot be made.
    bool start(const QString& path);
    /// Keeps what is written from now on in memory, until releaseHeld().
    void hold();
    /// The bytes held back so far; patches must keep their length, since the
    /// writer counts its own offsets.
    QByteArray& held() { return m_held; }
    /// Writes the held bytes out and stops holding.
    void releaseHeld();
    /// True once a write has failed; error() tells why.
    bool failed() const;
    /// Gives the complete file its name; false with error() when the file
    /// could not be written completely.
    bool commit();
    /// Drops the document's file, written or not.
    void discard();
    /// The system's reason for the last failure.
    QString error() const { return m_error; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void noteFileError();

    std::unique_ptr<QSaveFile> m_file;
    QByteArray m_held;
    bool m_holding = false;
    QString m_error;
};

/// Replaces the date in the first "/CreationDate (...)" of a PDF header by the
/// given one and pads with blanks after the closing parenthesis, so that the
/// header keeps its length. False (nothing changed) when there is no such
/// entry or the date is longer than the one it replaces.
bool fixPdfCreationDate(QByteArray& header, QByteArrayView date);

}  // namespace corvena
