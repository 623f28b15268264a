#!/usr/bin/python3
"""The spreadsheet program of the journey's desktop: the desktop opens
workbooks with it. It opens nothing; it notes each file it was asked to
open, one line each, in the file given first, and ends.

Usage: spreadsheet_stand_in.py NOTES WORKBOOK..."""

import sys


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], "a", encoding="utf-8") as notes:
        for workbook in sys.argv[2:]:
            notes.write(workbook + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
