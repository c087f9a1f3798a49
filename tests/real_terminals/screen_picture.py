"""A terminal window as it shows on the X screen: read from xwd's dump, written as PPM for the
OCR and as PNG for the docs, and sampled for the colour of its text."""

import struct
import subprocess
import zlib


class Picture:
    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb  # bytes, three per pixel, row by row

    @staticmethod
    def OfWindow(window):
        dump = subprocess.run(["xwd", "-silent", "-id", str(window)], check=True,
                              capture_output=True).stdout
        return Picture.FromXwd(dump)

    @staticmethod
    def FromXwd(dump):
        fields = struct.unpack(">25I", dump[:100])
        header_size, width, height = fields[0], fields[4], fields[5]
        byte_order, bits_per_pixel, bytes_per_line = fields[6], fields[11], fields[12]
        colour_count = fields[19]
        if bits_per_pixel != 32:
            raise ValueError(f"xwd: {bits_per_pixel} bits per pixel, only 32 are read")
        start = header_size + 12 * colour_count
        rgb = bytearray(width * height * 3)
        for y in range(height):
            row = dump[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
            target = rgb[y * width * 3:(y + 1) * width * 3]
            # LSB first: blue, green, red, pad; else pad, red, green, blue.
            if byte_order == 0:
                target[0::3], target[1::3], target[2::3] = row[2::4], row[1::4], row[0::4]
            else:
                target[0::3], target[1::3], target[2::3] = row[1::4], row[2::4], row[3::4]
            rgb[y * width * 3:(y + 1) * width * 3] = target
        return Picture(width, height, bytes(rgb))

    def Pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.rgb[offset:offset + 3])

    def ForReading(self, factor, margin):
        """Dark glyphs on white, enlarged by a whole factor, with a white margin, as PGM:
        tesseract reads coloured text on black, a 10-pixel font and a glyph that touches the
        edge badly."""
        grey = bytes(255 - max(pixel) for pixel in zip(self.rgb[0::3], self.rgb[1::3],
                                                        self.rgb[2::3]))
        width = (self.width + 2 * margin) * factor
        blank = b"\xff" * width
        rows = [blank] * (margin * factor)
        side = b"\xff" * (margin * factor)
        for y in range(self.height):
            row = grey[y * self.width:(y + 1) * self.width]
            wide = side + bytes(value for value in row for _ in range(factor)) + side
            rows.extend([wide] * factor)
        rows.extend([blank] * (margin * factor))
        return b"P5\n%d %d\n255\n" % (width, len(rows)) + b"".join(rows)

    def Ppm(self):
        return b"P6\n%d %d\n255\n" % (self.width, self.height) + self.rgb

    def Png(self):
        rows = b"".join(b"\x00" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
                        for y in range(self.height))

        def Chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + Chunk(b"IHDR", header) +
                Chunk(b"IDAT", zlib.compress(rows, 9)) + Chunk(b"IEND", b""))

    def TextColour(self, box):
        """The commonest colour in a box (left, top, width, height) other than the background,
        which is the commonest colour of the whole box's edge."""
        left, top, width, height = box
        counts = {}
        for y in range(top, min(top + height, self.height)):
            for x in range(left, min(left + width, self.width)):
                pixel = self.Pixel(x, y)
                counts[pixel] = counts.get(pixel, 0) + 1
        edge = {}
        for x in range(left, min(left + width, self.width)):
            for y in (top, min(top + height, self.height) - 1):
                pixel = self.Pixel(x, y)
                edge[pixel] = edge.get(pixel, 0) + 1
        background = max(edge, key=edge.get)
        counts.pop(background, None)
        # Anti-aliased edges are mixtures: the brightest common colours are the glyphs' own.
        ranked = sorted(counts.items(), key=lambda item: -item[1])[:6]
        if not ranked:
            return background
        return max(ranked, key=lambda item: sum(item[0]))[0]
