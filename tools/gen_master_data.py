#!/usr/bin/env python3
"""Writes the built-in lens master data: the 48-byte big-endian header of the
format (version 3900, block sizes of the 3900 form) and its records."""
import struct
import sys

VERSION = 3900
HEADER_SIZE = 48
BLOCK_SIZES = (32, 832, 16, 224, 1600, 48)  # lens data header, then the five correction blocks


def master_data(records=()):
    words = [0] * 24
    words[0] = VERSION
    words[1] = len(records)
    words[2] = HEADER_SIZE
    words[8:14] = BLOCK_SIZES
    stride = sum(BLOCK_SIZES)
    body = b"".join(records)
    assert len(body) == stride * len(records)
    return struct.pack(">24H", *words) + body


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: gen_master_data.py OUTPUT")
    with open(sys.argv[1], "wb") as out:
        out.write(master_data())


if __name__ == "__main__":
    main()
