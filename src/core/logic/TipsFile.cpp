/*
 * Reads the tips file as a list of lines. path picks the copy in the program folder when one
 * exists, and otherwise a resource of the same name. read checks the name, reads all the bytes and
 * passes them to tips, which decodes them and splits them into lines. missingFileText builds the
 * message saying the file was not found.
 */
#include "TipsFile.h"

#include "ProgramFolder.h"
#include "platform/text/LineBreaks.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// A byte-order mark picks the encoding. Without a mark, the bytes are taken as UTF-8 if they
// decode without error, and as windows-1252 otherwise. A lone byte E9, for example, fails UTF-8
// and becomes é.
QString decode(const QByteArray& contents) {
    if (const auto marked = QStringConverter::encodingForData(contents)) {
        QStringDecoder decoder(*marked);
        return decoder(contents);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(contents);
    if (!utf8.hasError())
        return text;
    QStringDecoder windows("windows-1252");
    // Latin-1 is the fallback when this Qt build has no windows-1252 codec.
    if (!windows.isValid())
        return QString::fromLatin1(contents);
    return windows(contents);
}

} // namespace

namespace TipsFile {

QString path() {
    const QString own = ProgramFolder::filePath(FileName);
    // The resource path is returned without checking that it exists; read's isFile test is what
    // refuses it when absent.
    return QFileInfo::exists(own) ? own : QStringLiteral(":/") + FileName;
}

// Gives nothing for an empty name, a name that is not a regular file, a file that cannot be
// opened, or a read error. Any other file, even an empty one, goes to tips.
std::optional<QStringList> read(const QString& fileName) {
    if (fileName.isEmpty())
        return std::nullopt;
    // A device or a pipe of that name would never end or never answer.
    if (!QFileInfo(fileName).isFile())
        return std::nullopt;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return tips(contents);
}

QStringList tips(const QByteArray& contents) {
    return LineBreaks::lines(decode(contents)); // the last line's end starts no tip
}

QString missingFileText() {
    const QString crLf = QStringLiteral("\r\n");
    return QStringLiteral("That the ") + FileName + QStringLiteral(" file was not found? ") + crLf +
           crLf + QStringLiteral("Create a text file named ") + FileName +
           QStringLiteral(" using NotePad with 1 tip per line. ") +
           QStringLiteral("Then place it in the same directory as the application. ");
}

} // namespace TipsFile
