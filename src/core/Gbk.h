#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Conversion between text and code page 936 (GBK) bytes.
namespace Gbk {

// Every code point without a GBK form becomes "?" (byte 3F): characters
// beyond the BMP, lone surrogates, zero-width and format characters alike.
QByteArray encode(const QString& text);

// Lenient: an invalid or cut double-byte sequence never stops the decoding and
// never swallows the character after it; zero bytes read as spaces.
QString decode(QByteArrayView bytes);

} // namespace Gbk
