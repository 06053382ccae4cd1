#pragma once

#include <QString>

// Percent-encodes the GBK (code page 936) bytes of `text` for a search
// address: every byte, ASCII included, becomes "%" and two upper-case hex
// digits, so a space is "%20", never "+". A character without a GBK form
// is sent as "?" ("%3F"). An empty text gives an empty result.
QString percentEncodeGbk(const QString& text);
