#!/usr/bin/env python3
"""Gives the pages of a uic-generated form's stacked widgets their stack as parent when they are made.

Usage: parent_form_pages.py INPUT_UI_H OUTPUT_UI_H

uic makes every page of a stacked widget and every scroll area's contents parentless, fills it, and only
then hands it to its container (`stack->addWidget(page)`, `area->setWidget(contents)`), which reparents
it. Under an application style sheet each reparent re-styles, re-resolves fonts and palettes over the
whole filled subtree, and pages nest, so deep widgets pay that several times. A stack's pages made with
the stack as parent find it already set when handed over, and nothing is reparented. (A scroll area's
contents are left as uic writes them.)

The re-style that the reparent ran did more than styling, and the page made in its stack is given what
the form's look depends on:
- A parentless page starts at a window's default size, a child at a child's; widgets that cache sizes
  read from their page (a graphics view's size hint, a scroll area's bars) saw the former. The page is
  given that size, without marking it as resized by the form.
- A scroll area shows its contents as soon as they are handed over, which lays them out and caches every
  size hint in their layouts, before retranslateUi gives the labels and buttons their texts. The
  reparent's style change dropped these caches (every widget's geometry and layout invalidated) and let
  each scroll area lay its bars and contents out anew; without it the first frame used the hints of the
  empty texts, and a widget-resizable area's contents came out too short until a later re-layout. Where
  uic hands the page over, its scroll areas' contents have their cached sizes dropped and every scroll
  area of the page (innermost first, as the re-style went) is told its style changed.

Every parentless widget of the input must be a page of a stacked widget or a scroll area's contents, and
its container must exist when the page is made; anything else (a form that uic writes differently, a
container kind this script does not know) fails the build with the line at fault rather than leaving a
form that is built differently from what was asked. The output is written only when every check passes.
"""
import os
import re
import sys

# uic's statements, one per line.
MEMBER = re.compile(r"^\s+([\w:]+) \*(\w+);$")
MADE = re.compile(r"^(\s+)(\w+) = new ([\w:]+)\((.*)\);$")
HANDED = re.compile(r"^\s+(\w+)->(addWidget|setWidget)\((\w+)\);$")

# Container class -> (the call that adopts a page, the parent to make it with; None: left parentless).
# A scroll area's contents stay as uic writes them: it adopts them filled, as it was written for.
CONTAINERS = {
    "QStackedWidget": ("addWidget", "{container}"),
    "QScrollArea": ("setWidget", None),
}


# What a parentless page had and a page made in its stack has not (see the notes above), in uic's style.
def made_as_window(page):
    return [f"{page}->resize(640, 480);", f"{page}->setAttribute(Qt::WA_Resized, false);"]


def handed_over(page):
    return [
        f"for (QScrollArea *area : {page}->findChildren<QScrollArea *>()) {{",
        "    if (!area->widget())",
        "        continue;",
        "    QWidgetList contents = area->widget()->findChildren<QWidget *>();",
        "    contents.append(area->widget());",
        "    for (QWidget *widget : contents) {",
        "        widget->updateGeometry();",
        "        if (widget->layout())",
        "            widget->layout()->invalidate();",
        "    }",
        "}",
        "{",
        f"    const QList<QAbstractScrollArea *> areas = {page}->findChildren<QAbstractScrollArea *>();",
        "    for (qsizetype i = areas.size(); i-- > 0;) {",
        "        QEvent styleChange(QEvent::StyleChange);",
        "        QCoreApplication::sendEvent(areas[i], &styleChange);",
        "    }",
        "}",
    ]


def fail(message):
    sys.exit(f"parent_form_pages: {message}")


def rewrite(lines, source):
    types = {}
    for line in lines:
        m = MEMBER.match(line)
        if m:
            types[m.group(2)] = m.group(1)

    made_at = {}
    parentless = []
    for number, line in enumerate(lines):
        m = MADE.match(line)
        if not m:
            continue
        made_at.setdefault(m.group(2), number)
        if m.group(4) == "" and not m.group(3).endswith("Layout"):
            parentless.append(number)
    if not parentless:
        fail(f"{source}: no parentless page found; uic's output has changed, check this script")

    handed = {}
    for number, line in enumerate(lines):
        m = HANDED.match(line)
        if not m:
            continue
        container, call, page = m.groups()
        kind = CONTAINERS.get(types.get(container, ""))
        if kind and kind[0] == call:
            if page in handed:
                fail(f"{source}:{number + 1}: {page} is handed to two containers")
            handed[page] = (container, number)

    out = list(lines)
    parented = 0
    for number in parentless:
        indent, page, cls, _ = MADE.match(lines[number]).groups()
        where = f"{source}:{number + 1}"
        if page not in handed:
            fail(f"{where}: {page} ({cls}) is made without a parent and handed to no stacked widget or "
                 "scroll area")
        container, given_at = handed[page]
        if container not in made_at:
            fail(f"{where}: {page}'s container {container} is never made")
        if made_at[container] >= number:
            fail(f"{where}: {page} is made before its container {container}")
        if given_at < number:
            fail(f"{where}: {page} is handed to {container} before it is made")
        parent = CONTAINERS[types[container]][1]
        if parent is None:
            continue
        out[number] = f"{indent}{page} = new {cls}({parent.format(container=container)});" + "".join(
            f"\n{indent}{statement}" for statement in made_as_window(page))
        out[given_at] += "".join(f"\n{indent}{statement}" for statement in handed_over(page))
        parented += 1
    if not parented:
        fail(f"{source}: no page of a stacked widget found; uic's output has changed, check this script")
    return out, parented


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, target = sys.argv[1], sys.argv[2]
    try:
        with open(source, encoding="utf-8") as f:
            lines = f.read().split("\n")
    except OSError as e:
        fail(f"cannot read {source}: {e.strerror}")
    out, count = rewrite(lines, source)
    try:
        with open(target + ".part", "w", encoding="utf-8") as f:
            f.write("\n".join(out))
        os.replace(target + ".part", target)
    except OSError as e:
        fail(f"cannot write {target}: {e.strerror}")
    print(f"parent_form_pages: {count} page(s) made with their container as parent")


if __name__ == "__main__":
    main()
