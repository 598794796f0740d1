#!/usr/bin/env python3
"""What tools/catalogue.py refuses of the product data the library's rules
read: copies of resources/catalogue.txt with one edit each.

    catalogue_test.py SOURCE_DIR"""
import os
import sys
import tempfile
import unittest

TOP = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(TOP, "tools"))
import catalogue  # noqa: E402

SOURCE = os.path.join(TOP, "resources", "catalogue.txt")


def edited(old, new):
    """The catalogue checked with every line equal to old replaced by new."""
    with open(SOURCE, encoding="ascii") as f:
        lines = f.read().split("\n")
    assert old in lines, old
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "catalogue.txt")
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write("\n".join(new if line == old else line for line in lines))
        cat = catalogue.Catalogue(path)
        cat.check()


def dictionary_row(lens_id, tele):
    with open(SOURCE, encoding="ascii") as f:
        section = None
        for line in f.read().split("\n"):
            if line.startswith("["):
                section = line
            elif section == "[dictionary]" and line.startswith(f"0x{lens_id:04X}, {tele}, "):
                return line
    raise AssertionError(f"no dictionary row of 0x{lens_id:04X}")


class Refusals(unittest.TestCase):
    def test_the_catalogue_itself_passes(self):
        catalogue.Catalogue(SOURCE).check()

    def test_a_family_name_that_begins_another_lens_name(self):
        # The family's successor, or any lens, under a name the rule would
        # rewrite into one of the family's own: bare, or with a suffix only.
        family = catalogue.Catalogue(SOURCE).names["normalized_family_name"]
        row = dictionary_row(0x7566, 200)
        name = row.split(", ")[5]
        for other in (family + " II", family + " +2x"):
            with self.subTest(other=other), self.assertRaisesRegex(catalogue.CatalogueError, "normalized_family_name rewrites"):
                edited(row, row.replace(name, other))

    def test_an_always_repeated_lens_that_is_no_second_id(self):
        key = "always_duplicate_lens_ids = "
        with open(SOURCE, encoding="ascii") as f:
            line = next(l for l in f.read().split("\n") if l.startswith(key))
        ids = line[len(key):].split(", ")
        # A lens of its own (the record sorting before it is another lens),
        # and a second id whose tele end is not its first id's.
        for replaced in ("0x7B9D", "0x69F0"):
            with self.subTest(replaced=replaced), self.assertRaisesRegex(catalogue.CatalogueError, "always_duplicate"):
                edited(line, key + ", ".join([replaced] + ids[1:]))
        # A second id named apart from its first.
        row = dictionary_row(0x4381, 85)
        self.assertIn("0x4381", ids)
        with self.assertRaisesRegex(catalogue.CatalogueError, "always_duplicate"):
            edited(row, row.replace("Prime 85mm f1.8", "Prime 85mm f1.8 N"))


if __name__ == "__main__":
    unittest.main()
