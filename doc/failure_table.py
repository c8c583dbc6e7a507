#!/usr/bin/env python3
"""Writes the failure table of doc/failures.txt for one of its readers:
    failure_table.py text      the plain text of the manuals (KESTREL.TXT), at most 79 columns
    failure_table.py man       the manual page's roff
    failure_table.py markdown  the README's tables
"""
import os
import sys
import textwrap

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "failures.txt")


def read():
    steps, messages = [], []
    for line in open(SOURCE, encoding="utf-8"):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        key, _, rest = line.partition(" ")
        if key == "step":
            address, _, words = rest.partition(" ")
            steps.append((address, words))
        elif key == "message":
            messages.append({"message": rest})
        else:
            messages[-1][key] = rest
    return steps, messages


def places(message):
    return "" if message["at"] == "-" else ", ".join(message["at"].split())


def text(steps, messages):
    out = ["The address's first half is the step, its second the operation within it:", ""]
    for address, words in steps:
        out.append(f"  {address}  {words}")
    out += ["", "The messages, where they are reported, what they mean and what to do:"]
    for message in messages:
        at = places(message)
        out += ["", f"  {message['message']}" + (f"   (at {at})" if at else "")]
        out += textwrap.wrap(message["means"], 77, initial_indent="    ", subsequent_indent="    ")
        out += textwrap.wrap("What to do: " + message["do"], 77, initial_indent="    ", subsequent_indent="    ")
    return "\n".join(out)


def man(steps, messages):
    def escaped(words):
        return words.replace("\\", "\\e").replace("-", "\\-")

    out = ["The address's first half is the step, its second the operation within it:"]
    for address, words in steps:
        out += [".TP", f".B {address}", escaped(words)]
    out += [".PP", "The messages, where they are reported, what they mean and what to do:"]
    for message in messages:
        at = places(message)
        out += [".TP", f".B {escaped(message['message'])}" + (f" (at {at})" if at else "")]
        out += [escaped(message["means"]), ".br", "What to do: " + escaped(message["do"])]
    return "\n".join(out)


def markdown(steps, messages):
    def cell(words):
        return words.replace("|", "\\|").replace("$$$$", "$$$$")

    out = ["| address | step |", "|---|---|"]
    out += [f"| {address} | {cell(words)} |" for address, words in steps]
    out += ["", "| message | at | what it means | what to do |", "|---|---|---|---|"]
    for message in messages:
        out.append(f"| {cell(message['message'])} | {places(message) or 'after the run'} | "
                   f"{cell(message['means'])} | {cell(message['do'])} |")
    return "\n".join(out)


if __name__ == "__main__":
    steps, messages = read()
    print({"text": text, "man": man, "markdown": markdown}[sys.argv[1]](steps, messages))
