#!/usr/bin/env python3
"""Writes a zip that depends on nothing but its files' names and bytes and one date, so that one commit
gives the same package on every machine: each entry has the date given, at 00:00, written as DOS
writes it (no time zone, no extra field with the builder's access or creation times), the archive
attribute of a file that DOS or Windows made, and the entries stand in byte order of their names.

    deterministic_zip.py ZIP DATE DIRECTORY FILE...   the zip of FILE... (relative to DIRECTORY)
    deterministic_zip.py ZIP DATE                     ZIP written again so
DATE is YYYY-MM-DD."""
import os
import sys
import zipfile


def entries_of(arguments):
    if arguments:
        directory, names = arguments[0], arguments[1:]
        for name in names:
            with open(os.path.join(directory, name), "rb") as file:
                yield name, file.read()
        return
    with zipfile.ZipFile(target) as old:
        for info in old.infolist():
            if not info.is_dir():
                yield info.filename, old.read(info)


target, date = sys.argv[1], sys.argv[2]
year, month, day = (int(part) for part in date.split("-"))
entries = sorted(entries_of(sys.argv[3:]))
with zipfile.ZipFile(target + ".new", "w") as new:
    for name, data in entries:
        info = zipfile.ZipInfo(name.replace(os.sep, "/"), (year, month, day, 0, 0, 0))
        info.create_system = 0  # MS-DOS: the attributes below are DOS's
        info.external_attr = 0x20  # archive
        info.compress_type = zipfile.ZIP_DEFLATED
        new.writestr(info, data, compresslevel=9)
os.replace(target + ".new", target)
