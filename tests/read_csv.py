#!/usr/bin/env python3
"""Reads a CSV file with Python's own csv module, as a spreadsheet would, and prints what it
found as JSON: whether the file starts with a UTF-8 byte-order mark, whether every line ends
in CR LF, and the rows as lists of texts."""
import csv
import json
import sys

with open(sys.argv[1], "rb") as raw:
    data = raw.read()
lines = data.split(b"\n")
crlf = all(line.endswith(b"\r") for line in lines[:-1]) and lines[-1] == b""
with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f, strict=True))
json.dump({"bom": data.startswith(b"\xef\xbb\xbf"), "crlf": crlf, "rows": rows},
          sys.stdout, ensure_ascii=False)
