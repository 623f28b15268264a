#!/usr/bin/env python3
"""Prints every filled cell of a workbook, read with openpyxl, one per line:
sheet name, row, column, "n" for a number or "s" for a text, value; for a
number then a line "FORMAT", sheet name, row, column and its number format;
tabs between them. The balance tests compare these lines with what they
expect."""
import sys

import openpyxl

workbook = openpyxl.load_workbook(sys.argv[1])
for sheet in workbook.worksheets:
    print("SHEET\t" + sheet.title)
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            kind = "n" if isinstance(cell.value, (int, float)) else "s"
            print(f"{sheet.title}\t{cell.row}\t{cell.column}\t{kind}\t{cell.value!r}" if kind == "n"
                  else f"{sheet.title}\t{cell.row}\t{cell.column}\t{kind}\t{cell.value}")
            if kind == "n":
                print(f"FORMAT\t{sheet.title}\t{cell.row}\t{cell.column}\t{cell.number_format}")
    for letter, dimension in sorted(sheet.column_dimensions.items()):
        if dimension.width:
            print(f"WIDTH\t{sheet.title}\t{letter}\t{dimension.width}")
