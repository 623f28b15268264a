#!/usr/bin/python3
# Prints a table as python3-dbfread reads it, one line per live record in the
# form of `tessarin-dbf dump`: record number, TAB, the fields.
import sys
import dbfread

def fmt(field, value):
    t = field.type
    if t in 'NFY' or (t == 'I'):
        dec = field.decimal_count if t != 'I' else 0
        return f"{(value or 0):.{dec}f}" if value is not None else f"{0:.{dec}f}"
    if t == 'D':
        return value.strftime('%Y%m%d') if value else ''
    if t == 'L':
        return 'T' if value else 'F'
    if t == 'T':
        return value.strftime('%Y%m%d%H%M%S') if value else ''
    if t == 'M':
        text = value or ''
        return text.replace('\r\n', '\\n').replace('\n', '\\n').replace('\r', '\\n')
    return (value or '').rstrip(' ')

table = dbfread.DBF(sys.argv[1], encoding='cp1252', char_decode_errors='strict')
# dbfread walks the live records in file order; number them as the file does.
live = iter(table)
with open(table.filename, 'rb') as f:
    data = f.read()
for n in range(table.header.numrecords):
    start = table.header.headerlen + n * table.header.recordlen
    if start + table.header.recordlen > len(data):
        break
    if data[start:start + 1] == b'*':
        continue
    record = next(live)
    print(str(n + 1) + '\t' + '\t'.join(fmt(fl, record[fl.name]) for fl in table.fields))
