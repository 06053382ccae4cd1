#!/usr/bin/python3
"""Reads screenshots for the end-to-end tests: PNG (weston's screenshooter,
8-bit RGB or RGBA) and XWD (xwd on an X server, 24 or 32 bits a pixel).

  screen_image.py count IMAGE RRGGBB [X Y W H] [--within N]
                                                 pixels of that colour (each channel
                                                 off by at most N, 0 by default)
  screen_image.py differ IMAGE IMAGE [X Y W H]   pixels that differ between the two
  screen_image.py png IMAGE OUT                  the picture as PNG, to look at

Each prints one number (or nothing for png); a region is clipped to the image.
Python's standard library only.
"""

import struct
import sys
import zlib


class Image:
    def __init__(self, width, height, rows):
        self.width = width
        self.height = height
        self.rows = rows  # per row: bytes, 3 per pixel (R, G, B)

    def pixel(self, x, y):
        row = self.rows[y]
        return row[3 * x], row[3 * x + 1], row[3 * x + 2]


def read_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos = 8
    idat = []
    header = None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError("PNG without a header")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError(f"PNG kind not read here (depth {depth}, colour type {colour}, interlace {interlace})")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    previous = bytearray(stride)
    rows = []
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1 : pos + 1 + stride])
        pos += 1 + stride
        unfilter(kind, line, previous, channels)
        rows.append(bytes(line) if channels == 3 else drop_alpha(line))
        previous = line
    return Image(width, height, rows)


def unfilter(kind, line, previous, step):
    n = len(line)
    if kind == 0:
        return
    if kind == 1:
        for i in range(step, n):
            line[i] = (line[i] + line[i - step]) & 0xFF
    elif kind == 2:
        for i in range(n):
            line[i] = (line[i] + previous[i]) & 0xFF
    elif kind == 3:
        for i in range(n):
            left = line[i - step] if i >= step else 0
            line[i] = (line[i] + ((left + previous[i]) >> 1)) & 0xFF
    elif kind == 4:
        for i in range(n):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            if pa <= pb and pa <= pc:
                predictor = a
            elif pb <= pc:
                predictor = b
            else:
                predictor = c
            line[i] = (line[i] + predictor) & 0xFF
    else:
        raise ValueError(f"unknown PNG filter {kind}")


def drop_alpha(line):
    out = bytearray(len(line) // 4 * 3)
    out[0::3] = line[0::4]
    out[1::3] = line[1::4]
    out[2::3] = line[2::4]
    return bytes(out)


def read_xwd(data):
    fields = struct.unpack(">25I", data[:100])
    (header_size, version, pixmap_format, _depth, width, height, _xoffset, byte_order, _unit, _bit_order, _pad,
     bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask, _bits_rgb, _entries, ncolors,
     *_rest) = fields
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError(f"XWD kind not read here (version {version}, format {pixmap_format}, {bits_per_pixel} bits)")
    pos = header_size + 12 * ncolors
    size = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    shifts = [(mask, (mask & -mask).bit_length() - 1) for mask in (red_mask, green_mask, blue_mask)]
    rows = []
    for y in range(height):
        line = data[pos + y * bytes_per_line : pos + y * bytes_per_line + width * size]
        if size == 4 and order == "little" and shifts == [(0xFF0000, 16), (0xFF00, 8), (0xFF, 0)]:
            # The usual case (a 24-bit screen on a little-endian machine): B, G, R, pad.
            out = bytearray(width * 3)
            out[0::3] = line[2::4]
            out[1::3] = line[1::4]
            out[2::3] = line[0::4]
        else:
            out = bytearray()
            for x in range(width):
                value = int.from_bytes(line[x * size : x * size + size], order)
                out += bytes((value & mask) >> shift for mask, shift in shifts)
        rows.append(bytes(out))
    return Image(width, height, rows)


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    return read_png(data) if data[:4] == b"\x89PNG" else read_xwd(data)


def region(image, args):
    if not args:
        return 0, 0, image.width, image.height
    x, y, w, h = (int(a) for a in args)
    left, top = max(x, 0), max(y, 0)
    return left, top, max(0, min(x + w, image.width) - left), max(0, min(y + h, image.height) - top)


def count(image, colour, area, within):
    x, y, w, h = area
    target = bytes.fromhex(colour)
    if within == 0:
        return sum(row[3 * x : 3 * (x + w)][i : i + 3] == target
                   for row in image.rows[y : y + h] for i in range(0, 3 * w, 3))
    near = [bytes(v for v in range(256) if abs(v - t) <= within) for t in target]
    total = 0
    for row in image.rows[y : y + h]:
        part = row[3 * x : 3 * (x + w)]
        total += sum(part[i] in near[0] and part[i + 1] in near[1] and part[i + 2] in near[2]
                     for i in range(0, 3 * w, 3))
    return total


def differ(a, b, area):
    x, y, w, h = area
    if (a.width, a.height) != (b.width, b.height):
        return w * h
    total = 0
    for row_a, row_b in zip(a.rows[y : y + h], b.rows[y : y + h]):
        part_a, part_b = row_a[3 * x : 3 * (x + w)], row_b[3 * x : 3 * (x + w)]
        if part_a != part_b:
            total += sum(part_a[i : i + 3] != part_b[i : i + 3] for i in range(0, 3 * w, 3))
    return total


def write_png(image, path):
    raw = b"".join(b"\x00" + row for row in image.rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def main(argv):
    try:
        within = 0
        if len(argv) >= 2 and argv[-2] == "--within":
            within = int(argv[-1])
            argv = argv[:-2]
        if len(argv) >= 3 and argv[0] == "count" and len(argv) in (3, 7):
            image = read(argv[1])
            print(count(image, argv[2], region(image, argv[3:]), within))
        elif len(argv) >= 3 and argv[0] == "differ" and len(argv) in (3, 7):
            a, b = read(argv[1]), read(argv[2])
            print(differ(a, b, region(a, argv[3:])))
        elif len(argv) == 3 and argv[0] == "png":
            write_png(read(argv[1]), argv[2])
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except (OSError, ValueError, struct.error, zlib.error) as e:
        print(f"screen_image.py: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
