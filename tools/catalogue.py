#!/usr/bin/env python3
"""The product catalogue (resources/catalogue.txt): reads and checks it, and
generates from it the C++ tables and the binary resources of the library.

    catalogue.py check CATALOGUE
    catalogue.py generate CATALOGUE OUTDIR

generate writes OUTDIR/resources/catalogue.h, OUTDIR/catalogue_tables.cpp and
OUTDIR/lens_master.bin (the built-in lens master data). It runs on the build
machine for both builds."""
import os
import struct
import sys

DICTIONARY_RECORDS = 308
DICTIONARY_IDS = 239
DICTIONARY_WITH_CODE = 214
CATEGORIES = (0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200)
ADAPTER_CATEGORY = 0x80
COLLECT_ROWS = 240
COLLECT_FIELDS = 21
COLLECT_LENS_IDS = 140
COLLECT_SOURCE_IDS = 167
MASTER_VERSION = 3900
MASTER_HEADER_SIZE = 48
MASTER_BLOCK_SIZES = (32, 832, 16, 224, 1600, 48)
MASTER_RECORDS = 262
MASTER_FIELDS = 10
EXTENDER_FLAGS = 0x2000000 | 0x4000000
# The extender suffixes the adjust data's name rule keeps, in the order it looks for them.
NORMALIZED_SUFFIXES = ("+2x III", "+1.4x III", "+2x", "+2.0x", "+1.4x")
VARIANT_WIDE_END = 70

# The camera model table's shape: the columns of a profile, the ids per
# profile, and how many listed ids give each answer in each column.
CAMERA_COLUMNS = ("version", "level 0x10000", "mask", "extender entries", "new extender names", "0x20000",
                  "0x80", "0x200", "0x100", "0x40", "level A", "level B", "six-lens group")
CAMERA_PROFILE_IDS = {1: 19, 2: 1, 3: 2, 4: 1, 5: 1, 6: 1, 7: 1, 8: 3, 9: 2, 10: 1, 11: 2, 12: 1, 13: 7, 14: 1,
                      15: 1, 16: 1, 17: 3, 18: 2, 19: 1, 20: 1, 21: 1, 22: 1, 23: 3, 24: 16, 25: 2}
CAMERA_COLUMN_COUNTS = (
    {-1: 19, 3500: 3, 3600: 1, 3720: 1, 3800: 1, 3900: 27, 3901: 23},
    {-1: 19, 0: 27, 1: 27, 2: 2},
    {-1: 19, 0: 3, 1: 53},
    {0: 26, 1: 49},
    {0: 26, 1: 49},
    {0: 3, 1: 72},
    {0: 74, 1: 1},
    {0: 58, 1: 17},
    {0: 69, 1: 6},
    {0: 11, 1: 64},
    {-1: 21, 2: 4, 3: 50},
    {0: 2, 1: 2, 2: 3, 3: 7, 4: 61},
    {0: 30, 1: 45},
)
CAMERA_DEFAULT = (3900, 1, 1, 1, 1, 1, 0, 0, 0, 1, 3, 4, 1)
CAMERA_VARIANT_PROFILE = 7
CAMERA_VARIANT_BIT = 0x40000000
CAMERA_DEFAULT_ID = 0xFFFFFFFF
SIX_LENS_GROUP_SIZE = 6
SIX_LENS_GROUP_PROFILES = (7, 9, 10, 12)


class CatalogueError(Exception):
    pass


def number(text):
    return int(text, 0)


class Catalogue:
    def __init__(self, path):
        self.path = path
        self.names = {}
        self.scrambler = []
        self.dictionary = []
        self.collect = []
        self.zta = {}
        self.display_names = []
        self.framework = {}
        self.camera_profiles = {}
        self.camera_models = []
        self.master_filter = {}
        self.master = []
        self.aum = {}
        self.ldt = {}
        section = None
        with open(path, encoding="ascii") as f:
            for n, raw in enumerate(f, 1):
                line = raw.rstrip("\n")
                if not line.strip() or line.lstrip().startswith("#"):
                    continue
                if line.startswith("[") and line.endswith("]"):
                    section = line[1:-1]
                    continue
                try:
                    self._line(section, line)
                except (ValueError, IndexError) as e:
                    raise CatalogueError(f"{path}:{n}: {e}: {line!r}")

    def _line(self, section, line):
        if section == "names":
            key, value = (part.strip() for part in line.split("=", 1))
            self.names[key] = value
        elif section == "scrambler":
            self.scrambler += [int(b, 16) for b in line.split()]
        elif section == "dictionary":
            fields = [field.strip() for field in line.split(",")]
            if len(fields) != 8:
                raise ValueError("a dictionary row has 8 fields")
            self.dictionary.append(dict(
                id=number(fields[0]), tele=number(fields[1]), wide=number(fields[2]),
                flags=number(fields[3]), fnumber=float(fields[4]), name=fields[5],
                code=number(fields[6]), version=number(fields[7])))
        elif section == "zta":
            key, value = (part.strip() for part in line.split("=", 1))
            self.zta[key] = [number(v.strip()) for v in value.split(",")]
        elif section == "framework":
            key, value = (part.strip() for part in line.split("=", 1))
            self.framework[key] = value
        elif section == "display_names":
            code, text = (part.strip() for part in line.split("=", 1))
            self.display_names.append((number(code), text))
        elif section == "camera_profiles":
            key, value = (part.strip() for part in line.split("=", 1))
            answers = tuple(int(v.strip()) for v in value.split(","))
            self.camera_profiles[key if not key.isdigit() else int(key)] = answers
        elif section == "camera_models":
            ident, profile = (number(part.strip()) for part in line.split(","))
            self.camera_models.append((ident, profile))
        elif section == "master_filter":
            key, value = (part.strip() for part in line.split("=", 1))
            self.master_filter[key] = [number(v.strip()) for v in value.split(",")]
        elif section == "master_records":
            fields = [number(field.strip()) for field in line.split(",")]
            if len(fields) != MASTER_FIELDS:
                raise ValueError(f"a master record has {MASTER_FIELDS} fields")
            self.master.append(dict(
                id=fields[0], first=fields[1], second=fields[2], available=fields[3], on=fields[4],
                generation=fields[5], version=fields[6], falloff=fields[7], distortion=fields[8],
                chromatic=fields[9]))
        elif section == "aum":
            key, value = (part.strip() for part in line.split("=", 1))
            self.aum[key] = value
        elif section == "ldt":
            key, value = (part.strip() for part in line.split("=", 1))
            self.ldt[key] = value
        elif section == "collect":
            fields = [number(field.strip()) for field in line.split(",")]
            if len(fields) != COLLECT_FIELDS:
                raise ValueError(f"a collect row has {COLLECT_FIELDS} fields")
            self.collect.append(fields)
        else:
            raise ValueError(f"unknown section {section!r}")

    def check(self):
        problems = []
        d = self.dictionary
        if len(d) != DICTIONARY_RECORDS:
            problems.append(f"{len(d)} dictionary records, not {DICTIONARY_RECORDS}")
        if len({r["id"] for r in d}) != DICTIONARY_IDS:
            problems.append(f"dictionary lens ids are not {DICTIONARY_IDS} distinct ids")
        if len({(r["id"], r["tele"], r["wide"]) for r in d}) != len(d):
            problems.append("two dictionary records share lens id, tele and wide end")
        per_id = {}
        for r in d:
            per_id[r["id"]] = per_id.get(r["id"], 0) + 1
        if max(per_id.values(), default=0) > 3:
            problems.append("more than three records share a lens id")
        if sum(1 for r in d if r["code"]) != DICTIONARY_WITH_CODE:
            problems.append(f"dictionary records with a data code are not {DICTIONARY_WITH_CODE}")
        for r in d:
            where = f"lens 0x{r['id']:04X} ({r['name']})"
            if not 0 < r["id"] <= 0xFFFF:
                problems.append(f"{where}: lens id outside 16 bits")
            if r["wide"] > r["tele"] or r["wide"] == 0:
                problems.append(f"{where}: wide end must be 1..tele end")
            if len(r["name"]) > 32 or not r["name"].isascii():
                problems.append(f"{where}: name longer than 32 characters or not ASCII")
            if not 1.0 <= r["fnumber"] <= 11.0:
                problems.append(f"{where}: open F-number outside 1.0 to 11.0")
            if (r["flags"] & 0xFFFF) not in CATEGORIES:
                problems.append(f"{where}: category is not exactly one category bit")
            if not 0 <= r["code"] <= 9999:
                problems.append(f"{where}: data code is not four digits")
            adapter = (r["flags"] & 0xFFFF) == ADAPTER_CATEGORY
            if adapter and (r["version"] != 0 or r["code"] != 0):
                problems.append(f"{where}: adapter records carry no data")
            if not adapter and r["version"] not in (1, 10, 15):
                problems.append(f"{where}: data version must be 1, 10 or 15")
        if sum(1 for r in d if (r["flags"] & 0xFFFF) == ADAPTER_CATEGORY) != 9:
            problems.append("there are not nine adapter records")
        codes = [r["code"] for r in d if r["code"]]
        if len(set(codes)) != len(codes):
            problems.append("a data code is used twice")
        if len(self.scrambler) != 200 or any(not 0 <= b <= 255 for b in self.scrambler):
            problems.append("the scrambler table is not 200 bytes")
        problems += self._check_collect()
        problems += self._check_zta_and_names()
        problems += self._check_framework()
        problems += self._check_cameras()
        problems += self._check_master()
        problems += self._check_aum()
        problems += self._check_ldt()
        need = ("newer_mount_extender_14x", "newer_mount_extender_2x", "dictionary_fixed_name", "combined_name", "rewritten_name_1", "rewritten_name_2",
                "marked_name", "variant_lens_id")
        for key in need:
            if key not in self.names:
                problems.append(f"names: {key} missing")
        if not problems:
            n = self.names
            lengths = {"rewritten_name_1": 27, "rewritten_name_2": 28, "marked_name": 27, "combined_name": 31}
            for key, length in lengths.items():
                if len(n[key]) != length:
                    problems.append(f"names: {key} is not {length} characters")
            if n["marked_name"][-4] != " " or not n["marked_name"][-3:].isalpha():
                problems.append("names: marked_name does not end in a blank and a three-letter mark")
            if not any(r["name"] == n["dictionary_fixed_name"] for r in d):
                problems.append("names: no dictionary record carries dictionary_fixed_name")
            family = n.get("normalized_family_name", "")
            if len(family) != 23 or not any(r["name"] == family for r in d):
                problems.append("names: normalized_family_name is not a dictionary name of 23 characters")
            else:
                problems += self._check_family_rule()
            variant = number(n["variant_lens_id"])
            if not any(r["id"] == variant and r["wide"] == 70 for r in d):
                problems.append("names: variant_lens_id has no record with a wide end of 70")
        if problems:
            raise CatalogueError(f"{self.path}:\n  " + "\n  ".join(problems))


    def display_name(self, record):
        """A dictionary record's name as the lens dictionary holds it."""
        n = self.names
        return n["combined_name"] if record["name"] == n["dictionary_fixed_name"] else record["name"]

    def normalized_name(self, name):
        """The adjust data's rule for the one lens family a host may spell in several ways."""
        family = self.names["normalized_family_name"]
        if not name.startswith(family):
            return name
        suffix = next((s for s in NORMALIZED_SUFFIXES if s in name), None)
        return family if suffix is None else f"{family} {suffix}"

    def _check_family_rule(self):
        # The rule rewrites every name that begins with the family's base:
        # each such name, with any extender suffix a display name takes,
        # must be one of the family's own lens.
        family = self.names["normalized_family_name"]
        own = {r["id"] for r in self.dictionary if self.display_name(r) == family}
        n = self.names
        suffixes = [""] + [" " + s for s in NORMALIZED_SUFFIXES] + [
            f" + {n['newer_mount_extender_14x']}", f" + {n['newer_mount_extender_2x']}",
            f" + {n['newer_mount_extender_14x']} + {n['newer_mount_extender_2x']}"]
        problems = []
        seen = set()
        for r in self.dictionary:
            if r["id"] in own or (r["id"], r["name"]) in seen:
                continue
            seen.add((r["id"], r["name"]))
            for suffix in suffixes:
                name = self.display_name(r) + suffix
                if name.startswith(family):
                    problems.append(f"names: normalized_family_name rewrites {name!r} of lens 0x{r['id']:04X} to "
                                    f"{self.normalized_name(name)!r}, a name of lens "
                                    + ", ".join(f"0x{i:04X}" for i in sorted(own)))
                    break
        return problems

    def _check_second_ids(self, ids):
        # A record always marked as a repeat passes a camera's status to the
        # nearest record before it without the mark: that must be the same
        # lens under its first id (the same focal lengths, F-number and
        # category), whose master record comes first in file order, so that
        # the order of the '.AUM' records (which keeps equal records in file
        # order) puts it right before.
        def shape(r):
            return (r["tele"], r["wide"], r["fnumber"], r["flags"] & 0xFFFF)
        master_ids = [m["id"] for m in self.master]
        problems = []
        for ident in ids:
            records = [r for r in self.dictionary if r["id"] == ident]
            twins = {r["id"] for r in self.dictionary for own in records
                     if r["id"] not in ids and shape(r) == shape(own) and r["name"] == own["name"]}
            first = [t for t in twins if t in master_ids and ident in master_ids
                     and master_ids.index(t) < master_ids.index(ident)]
            if len(records) != 1 or not first:
                problems.append(f"aum: always_duplicate_lens_ids: 0x{ident:04X} is not a lens known under a second "
                                "id: one record, the name, focal lengths, F-number and category of a lens whose "
                                "master record comes first")
        return problems

    def _check_collect(self):
        problems = []
        c = self.collect
        if len(c) != COLLECT_ROWS:
            problems.append(f"{len(c)} collect rows, not {COLLECT_ROWS}")
        if len({row[0] for row in c}) != COLLECT_LENS_IDS:
            problems.append(f"collect rows do not cover {COLLECT_LENS_IDS} lens ids")
        if len({row[4] for row in c}) != COLLECT_SOURCE_IDS:
            problems.append(f"collect rows do not cover {COLLECT_SOURCE_IDS} source data-file ids")
        if len({tuple(row[:5]) for row in c}) != len(c):
            problems.append("two collect rows share their first five fields")
        if sum(1 for row in c if row[2] == 1) != 1 or any(row[2] not in (0, 1) for row in c):
            problems.append("not exactly one collect row is a second entry")
        if sum(1 for row in c if row[3] == 1) != 1 or any(row[3] not in (0, 1) for row in c):
            problems.append("not exactly one collect row has variant 1")
        if any(row[8] or row[9] for row in c) or sum(1 for row in c if row[10]) != 1:
            problems.append("collect fields 8 and 9 must be 0, and field 10 in all rows but one")
        if sum(1 for row in c if all(v == 1024 for v in row[11:])) * 2 <= len(c):
            problems.append("collect fields 11 to 20 should hold 1024 in most rows")
        ids = {r["id"] for r in self.dictionary}
        codes = {r["code"] for r in self.dictionary if r["code"]}
        for row in c:
            if row[0] not in ids or row[4] not in codes or not 0 <= row[1] <= 4:
                problems.append(f"collect row {row[:5]}: unknown lens id or data code, or extender code beyond 4")
        return problems


    def _check_zta_and_names(self):
        problems = []
        shapes = {"patched_source_ids": 5, "patch_lens_ids": 5, "lens_group_1": 3, "lens_group_2": 2}
        for key, count in shapes.items():
            if len(self.zta.get(key, [])) != count:
                problems.append(f"zta: {key} must list {count} values")
        ids = {r["id"] for r in self.dictionary}
        for key in ("patch_lens_ids", "lens_group_1", "lens_group_2"):
            if any(v not in ids or not 0 < v <= 0xFFFF for v in self.zta.get(key, [])):
                problems.append(f"zta: {key} names a lens id the dictionary lacks")
        codes = {r["code"] for r in self.dictionary if r["code"]}
        if len(self.display_names) != 12 or len({c for c, _ in self.display_names}) != 12:
            problems.append("display_names: twelve distinct data codes")
        for code, text in self.display_names:
            if code not in codes or not 0 < len(text) <= 63 or not text.isascii():
                problems.append(f"display_names: {code}: unknown data code or a text that does not fit")
        return problems


    def _check_framework(self):
        problems = []
        f = self.framework
        for key in ("standard_clock_models", "daylight_naive_models_below", "image_library",
                    "property_set_library", "camera_sdk_library"):
            if key not in f:
                problems.append(f"framework: {key} missing")
        if problems:
            return problems
        models = [number(v.strip()) for v in f["standard_clock_models"].split(",")]
        if len(models) != 2 or len(set(models)) != 2 or any(not 0 <= v <= 0xFFFFFFFF for v in models):
            problems.append("framework: standard_clock_models must name two distinct 32-bit model ids")
        if not 0 <= number(f["daylight_naive_models_below"]) <= 0xFFFFFFFF:
            problems.append("framework: daylight_naive_models_below is not a 32-bit model id")
        for key in ("image_library", "property_set_library", "camera_sdk_library"):
            if not f[key].isascii() or not f[key].replace("_", "").isalnum() or len(f[key]) > 32:
                problems.append(f"framework: {key} must be a plain file name of at most 32 characters")
        return problems


    def _check_cameras(self):
        problems = []
        profiles, models = self.camera_profiles, self.camera_models
        width = len(CAMERA_COLUMNS)
        if sorted(k for k in profiles if isinstance(k, int)) != sorted(CAMERA_PROFILE_IDS):
            problems.append(f"camera_profiles: profiles must be 1 to {len(CAMERA_PROFILE_IDS)}")
        if "default" not in profiles or "variant_version" not in profiles:
            problems.append("camera_profiles: default or variant_version missing")
        if problems:
            return problems
        for key, answers in profiles.items():
            if key != "variant_version" and len(answers) != width:
                problems.append(f"camera_profiles: {key} has not {width} answers")
        if problems:
            return problems
        if profiles["default"] != CAMERA_DEFAULT:
            problems.append("camera_profiles: the default row differs from the default answers")
        for key, answers in profiles.items():
            if key != "variant_version" and answers[3] != answers[4]:
                problems.append(f"camera_profiles: {key}: new extender names differ from extender entries")
        ids = [ident for ident, _ in models]
        if len(set(ids)) != len(ids):
            problems.append("camera_models: a camera model id is listed twice")
        if any(not 0 <= ident <= 0xFFFFFFFF for ident in ids) or CAMERA_DEFAULT_ID in ids:
            problems.append("camera_models: ids are 32-bit and never the default model's 0xFFFFFFFF")
        per_profile = {}
        for ident, profile in models:
            per_profile[profile] = per_profile.get(profile, 0) + 1
        if per_profile != CAMERA_PROFILE_IDS:
            problems.append("camera_models: the number of ids per profile is not the table's")
        if problems:
            return problems
        for column, expected in enumerate(CAMERA_COLUMN_COUNTS):
            counts = {}
            for _, profile in models:
                answer = profiles[profile][column]
                counts[answer] = counts.get(answer, 0) + 1
            if counts != expected:
                problems.append(f"camera_models: answers of {CAMERA_COLUMNS[column]} are {counts}, not {expected}")
        variant = [ident for ident, profile in models if profile == CAMERA_VARIANT_PROFILE]
        if len(variant) != 1 or variant[0] & CAMERA_VARIANT_BIT or (variant[0] | CAMERA_VARIANT_BIT) in ids:
            problems.append("camera_models: the profile-7 id must be one id without bit 30, its variant form unlisted")
        cameras = self.master_filter.get("six_lens_group_cameras", [])
        expected = sorted(ident for ident, profile in models if profile in SIX_LENS_GROUP_PROFILES)
        if sorted(cameras) != expected:
            problems.append("master_filter: six_lens_group_cameras are not the ids of profiles 7, 9, 10 and 12")
        for ident, profile in models:
            version = profiles[profile][0] & 0xFFFFFFFF
            drops_group = profile == 1 or version < MASTER_VERSION or ident in cameras
            if (profiles[profile][12] == 0) != drops_group:
                problems.append(f"camera_models: 0x{ident:08X} answers the six-lens group against the filter")
        first = self.master_filter.get("six_lens_group_first", [0])
        if len(first) != 1 or not 0 < first[0] <= 0x10000 - SIX_LENS_GROUP_SIZE:
            problems.append("master_filter: six_lens_group_first must be one lens id with five after it")
        return problems

    def master_lens(self, m):
        """The dictionary record the '.LDT' reader finds for a master record, or None."""
        tele, wide = max(m["first"], m["second"]), min(m["first"], m["second"])
        wide = wide or tele
        for r in self.dictionary:
            if (r["id"], r["tele"], r["wide"]) == (m["id"], tele, wide):
                return r
        return None

    @staticmethod
    def extender_kind(m, r):
        if m["generation"] == 1:
            return 2
        return 1 if m["generation"] == 0 and r["flags"] & EXTENDER_FLAGS else 0

    def _check_master(self):
        problems = []
        if len(self.master) != MASTER_RECORDS:
            return [f"{len(self.master)} master records, not {MASTER_RECORDS}"]
        seen = set()
        resolved = []
        for m in self.master:
            where = f"master record 0x{m['id']:04X} {m['first']}/{m['second']}"
            r = self.master_lens(m)
            if r is None:
                problems.append(f"{where}: no dictionary record has its lens id and focal lengths")
                continue
            if m["first"] < m["second"]:
                problems.append(f"{where}: the tele end comes first (the '.AUM' view reads it at offset 4)")
            if any(not 0 <= m[k] <= 0xFF for k in ("available", "on")) or m["generation"] not in (0, 1):
                problems.append(f"{where}: masks are bytes, the extender generation 0 or 1")
            if m["generation"] == 1 and not r["flags"] & EXTENDER_FLAGS:
                problems.append(f"{where}: third-generation extender data for a lens without extender")
            if m["version"] not in (1, 10, 15):
                problems.append(f"{where}: data version must be 1, 10 or 15")
            if not 0 <= m["falloff"] <= 90 or not -100 <= m["distortion"] <= 100 or not 0 <= m["chromatic"] <= 30:
                problems.append(f"{where}: table shape outside its range")
            key = (m["id"], m["first"], m["second"], m["generation"])
            if key in seen:
                problems.append(f"{where}: the same lens and extender generation twice")
            seen.add(key)
            resolved.append((m, r))
        if problems:
            return problems
        # The data must take every path of the master list: records that join
        # another's same-data and other-data chains, both extender kinds, the
        # one lens with a variant, each rule of the camera filter.
        listed = {}
        same = other = 0
        for m, r in resolved:
            tele, wide = max(m["first"], m["second"]), min(m["first"], m["second"]) or max(m["first"], m["second"])
            key = (r["name"], r["flags"], self.extender_kind(m, r), m["on"])
            if key not in listed:
                listed[key] = (tele, wide)
            elif listed[key] == (tele, wide):
                same += 1
            else:
                other += 1
        kinds = {self.extender_kind(m, r) for m, r in resolved}
        first = self.master_filter.get("six_lens_group_first", [0])[0]
        variant = number(self.names.get("variant_lens_id", "0"))
        paths = {
            "a same-data link": same > 0,
            "an other-data link": other > 0,
            "both extender kinds": {1, 2} <= kinds,
            "the variant lens": any(r["id"] == variant and r["wide"] == VARIANT_WIDE_END for _, r in resolved),
            "a lens of the six-lens group": any(first <= m["id"] < first + SIX_LENS_GROUP_SIZE for m, _ in resolved),
            "a lens of category 0x80": any(r["flags"] & 0xFFFF == ADAPTER_CATEGORY for _, r in resolved),
            "correction off for mask 1": any(m["available"] & 1 and not m["on"] & 1 for m, _ in resolved),
            "correction off for mask 0": any(m["on"] for m, _ in resolved),
        }
        for what, present in paths.items():
            if not present:
                problems.append(f"master_records: no record takes {what}")
        return problems
    def _check_aum(self):
        a = self.aum
        need = ("always_duplicate_lens_ids", "data_code_alias", "undefined_lens_log_words")
        problems = [f"aum: {key} missing" for key in need if key not in a]
        if problems:
            return problems
        ids = [number(v.strip()) for v in a["always_duplicate_lens_ids"].split(",")]
        if len(ids) != 3 or len(set(ids)) != 3 or not set(ids) <= {r["id"] for r in self.dictionary}:
            problems.append("aum: always_duplicate_lens_ids must name three distinct lens ids of the dictionary")
        else:
            problems += self._check_second_ids(ids)
        alias = [number(v.strip()) for v in a["data_code_alias"].split(",")]
        codes = {r["code"] for r in self.dictionary if r["code"]}
        if len(alias) != 2 or not all(0 < c <= 9999 for c in alias) or alias[0] in codes or alias[1] not in codes:
            problems.append("aum: data_code_alias must be a code the dictionary lacks, then one it has")
        words = self.aum_log_words()
        try:
            words.decode("cp932")
        except UnicodeDecodeError:
            problems.append("aum: undefined_lens_log_words are not code page 932 text")
        if not words or 0 in words or b"%" in words:
            problems.append("aum: undefined_lens_log_words must be text without NUL or '%'")
        return problems

    def download_partners(self):
        return [tuple(number(v.strip()) for v in pair.split(":")) for pair in self.ldt["download_partners"].split(",")]

    def _check_ldt(self):
        if "download_partners" not in self.ldt:
            return ["ldt: download_partners missing"]
        pairs = self.download_partners()
        codes = {r["code"] for r in self.dictionary if r["code"]}
        master_codes = {r["code"] for r in (self.master_lens(m) for m in self.master) if r is not None and r["code"]}
        collect_codes = {row[4] for row in self.collect}
        problems = []
        if len(pairs) != 3 or any(len(p) != 2 for p in pairs) or len({p[0] for p in pairs}) != 3:
            problems.append("ldt: download_partners must be three pairs of distinct codes")
            return problems
        for code, partner in pairs:
            if code == partner or not {code, partner} <= codes & master_codes & collect_codes:
                problems.append(f"ldt: {code}:{partner} must be two data codes of master lenses with collect rows")
        return problems

    def aum_log_words(self):
        return bytes(int(b, 16) for b in self.aum["undefined_lens_log_words"].split())


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_if_changed(path, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    old = None
    if os.path.exists(path):
        with open(path, "rb" if mode == "wb" else "r") as f:
            old = f.read()
    if old != data:
        with open(path, mode) as f:
            f.write(data)


def header(cat):
    n = cat.names
    lines = [
        "// Generated from resources/catalogue.txt by tools/catalogue.py; do not edit.",
        "// The catalogue's names and counts, for code and tests alike.",
        "#pragma once", "", "#include <cstdint>", "", "namespace quvax::catalogue {", "",
        f"inline constexpr std::uint32_t kBuiltinLensCount = {len(cat.dictionary)};",
        f"inline constexpr std::uint32_t kBuiltinLensWithCodeCount = {sum(1 for r in cat.dictionary if r['code'])};",
        f"inline constexpr std::uint32_t kBuiltinLensIdCount = {len({r['id'] for r in cat.dictionary})};",
        f"inline constexpr std::uint32_t kVariantLensId = {number(n['variant_lens_id']):#06x};",
        f"inline constexpr char kDictionaryFixedName[] = {c_string(n['dictionary_fixed_name'])};",
        f"inline constexpr char kCombinedModelName[] = {c_string(n['combined_name'])};",
        f"inline constexpr char kRewrittenModelName1[] = {c_string(n['rewritten_name_1'])};",
        f"inline constexpr char kRewrittenModelName2[] = {c_string(n['rewritten_name_2'])};",
        f"inline constexpr char kMarkedModelName[] = {c_string(n['marked_name'])};",
        f"inline constexpr char kNewerMountExtender14x[] = {c_string(n['newer_mount_extender_14x'])};",
        f"inline constexpr char kNewerMountExtender2x[] = {c_string(n['newer_mount_extender_2x'])};",
        f"inline constexpr char kNormalizedFamilyName[] = {c_string(n['normalized_family_name'])};",
        f"inline constexpr std::uint32_t kBuiltinCollectRowCount = {len(cat.collect)};",
        "inline constexpr std::uint32_t kPatchedSourceIds[] = {" + ", ".join(str(v) for v in cat.zta["patched_source_ids"]) + "};",
        "inline constexpr std::uint32_t kPatchLensIds[] = {" + ", ".join(f"{v:#06x}" for v in cat.zta["patch_lens_ids"]) + "};",
        "inline constexpr std::uint32_t kLensGroup1[] = {" + ", ".join(f"{v:#06x}" for v in cat.zta["lens_group_1"]) + "};",
        "inline constexpr std::uint32_t kLensGroup2[] = {" + ", ".join(f"{v:#06x}" for v in cat.zta["lens_group_2"]) + "};",
        "inline constexpr std::uint32_t kStandardClockModels[] = {" + ", ".join(
            f"{number(v.strip()):#010x}u" for v in cat.framework["standard_clock_models"].split(",")) + "};",
        f"inline constexpr std::uint32_t kDaylightNaiveModelsBelow = {number(cat.framework['daylight_naive_models_below']):#010x}u;",
        "inline constexpr std::uint32_t kAlwaysDuplicateLensIds[] = {" + ", ".join(
            f"{number(v.strip()):#06x}" for v in cat.aum["always_duplicate_lens_ids"].split(",")) + "};",
        "inline constexpr std::uint32_t kDataCodeAliasFrom = " + cat.aum["data_code_alias"].split(",")[0].strip() + ";",
        "inline constexpr std::uint32_t kDataCodeAliasTo = " + cat.aum["data_code_alias"].split(",")[1].strip() + ";",
        "inline constexpr char kUndefinedLensLogWords[] = " + " ".join(f'"\\x{b:02X}"' for b in cat.aum_log_words()) + ";",
        "struct DownloadPartner {", "  std::uint32_t data_code;", "  std::uint32_t partner;", "};",
        "inline constexpr DownloadPartner kDownloadPartners[] = {" + ", ".join(
            f"{{{code}, {partner}}}" for code, partner in cat.download_partners()) + "};",
        "#ifdef _WIN32",
        f"inline constexpr char kImageLibraryFile[] = {c_string(cat.framework['image_library'] + '.dll')};",
        f"inline constexpr char kPropertySetLibraryFile[] = {c_string(cat.framework['property_set_library'] + '.dll')};",
        f"inline constexpr char kCameraSdkLibraryFile[] = {c_string(cat.framework['camera_sdk_library'] + '.dll')};",
        "#else",
        f"inline constexpr char kImageLibraryFile[] = {c_string('lib' + cat.framework['image_library'] + '.so')};",
        f"inline constexpr char kPropertySetLibraryFile[] = {c_string('lib' + cat.framework['property_set_library'] + '.so')};",
        f"inline constexpr char kCameraSdkLibraryFile[] = {c_string('lib' + cat.framework['camera_sdk_library'] + '.so')};",
        "#endif",
        f"inline constexpr std::uint32_t kCameraModelCount = {len(cat.camera_models)};",
        f"inline constexpr std::uint32_t kCameraProfileCount = {len(CAMERA_PROFILE_IDS)};",
        f"inline constexpr std::uint32_t kVariantCameraModelId = "
        f"{next(i for i, p in cat.camera_models if p == CAMERA_VARIANT_PROFILE):#010x}u;",
        f"inline constexpr std::uint32_t kCameraModelVariantBit = {CAMERA_VARIANT_BIT:#010x}u;",
        f"inline constexpr std::int32_t kVariantCameraLensDataVersion = {cat.camera_profiles['variant_version'][0]};",
        f"inline constexpr std::uint32_t kSixLensGroupFirstId = {cat.master_filter['six_lens_group_first'][0]:#06x};",
        f"inline constexpr std::uint32_t kSixLensGroupSize = {SIX_LENS_GROUP_SIZE};",
        "inline constexpr std::uint32_t kSixLensGroupCameras[] = {" + ", ".join(
            f"{v:#010x}u" for v in cat.master_filter["six_lens_group_cameras"]) + "};",
        f"inline constexpr std::uint32_t kBuiltinMasterRecordCount = {len(cat.master)};",
        f"inline constexpr std::uint32_t kBuiltinMasterVersion = {MASTER_VERSION};",
        f"inline constexpr std::uint32_t kBuiltinMasterSize = {MASTER_HEADER_SIZE + len(cat.master) * sum(MASTER_BLOCK_SIZES)};",
        "",
        "struct FixedDisplayName {", "  std::uint32_t data_code;", "  const char* text;", "};",
        "inline constexpr FixedDisplayName kFixedDisplayNames[] = {"] + [
        f"    {{{code}, {c_string(text)}}}," for code, text in cat.display_names] + [
        "};",
        "", "}  // namespace quvax::catalogue", ""]
    return "\n".join(lines)


def tables(cat):
    lines = [
        "// Generated from resources/catalogue.txt by tools/catalogue.py; do not edit.",
        '#include "lensdata/builtin_tables.h"', "", "namespace quvax::catalogue {", "",
        f"const LensDictionaryRecord kBuiltinLensRecords[{len(cat.dictionary)}] = {{"]
    for r in cat.dictionary:
        lines.append(f"    {{{r['id']:#06x}, {r['tele']}, {r['wide']}, {r['flags']:#010x}, {r['fnumber']!r}, "
                     f"{c_string(r['name'])}, {r['code']}, {r['version']}, {{}}}},")
    lines += ["};", "", f"const CollectRecord kBuiltinCollectRows[{len(cat.collect) + 1}] = {{"]
    for row in cat.collect:
        lines.append("    {{" + ", ".join(str(v) for v in row) + "}},")
    lines.append("    {{" + ", ".join(["-1"] * 18 + ["0"] * 3) + "}},  // end row")
    lines += ["};", "", "const std::uint8_t kScrambleTable[200] = {"]
    for i in range(0, 200, 20):
        lines.append("    " + ", ".join(f"{b:#04x}" for b in cat.scrambler[i:i + 20]) + ",")
    profiles = [cat.camera_profiles[p] for p in sorted(CAMERA_PROFILE_IDS)] + [cat.camera_profiles["default"]]
    lines += ["};", "", f"const CameraModelAnswers kCameraProfiles[{len(profiles)}] = {{"]
    lines += ["    {" + ", ".join(str(v) for v in row) + "}," for row in profiles]
    lines[-1] += "  // default"
    lines += ["};", "", f"const CameraModelRow kCameraModels[{len(cat.camera_models)}] = {{"]
    lines += [f"    {{{ident:#010x}u, {profile}}}," for ident, profile in sorted(cat.camera_models)]
    lines += ["};", "", f"const BuiltinMasterLine kBuiltinMasterLines[{len(cat.master)}] = {{"]
    lines += [f"    {{{m['id']:#06x}, {m['first']}, {m['second']}, {m['available']:#04x}, {m['on']:#04x}, "
              f"{m['generation']}, {m['version']}}}," for m in cat.master]
    lines += ["};", "", "}  // namespace quvax::catalogue", ""]
    return "\n".join(lines)


# What the built-in master record's tables hold, made by formula from its
# line: illumination falling off towards the corner (less when stopped down
# and at the tele end), a smooth distortion curve from barrel at the wide end
# towards pincushion at the tele end, small lateral colour, and a colour blur
# that grows towards the corner.
def master_tables(m, r):
    tele, wide = max(m["first"], m["second"]), min(m["first"], m["second"]) or max(m["first"], m["second"])
    zoom = tele != wide
    falloff, dist, chroma = m["falloff"] / 100, m["distortion"], m["chromatic"]
    illumination = []  # 2 focal ends x 13 apertures in third stops x 16 image heights, x 10,000
    for end in (0, 1):
        loss_end = falloff * (0.8 if zoom and end else 1.0)
        for aperture in range(13):
            loss = loss_end * 0.82 ** aperture
            for h in range(16):
                x = h / 15
                illumination.append(round((1 - loss * x * x * (0.55 + 0.45 * x * x)) * 10000))
    # the open F-number at four focal positions, x 1,000
    vary = 0.25 if zoom and r["fnumber"] >= 3.5 else 0.0
    open_fnumber = [round(r["fnumber"] * 1000 * (1 + vary * k / 3)) for k in range(4)]
    distortion = []  # 7 focal positions x 16 image heights, 0.01 % biased by 32,768
    tele_dist = -dist / 2 + 3 if zoom else dist
    for k in range(7):
        corner = (dist + (tele_dist - dist) * k / 6) * 10
        for h in range(16):
            x = h / 15
            distortion.append(32768 + round(corner * x * x * (0.7 + 0.3 * x * x)))
    chromatic = []  # red then blue x 5 focal positions x 5 apertures x 16 image heights, biased by 32,768
    for colour in (1.0, -0.8):
        for k in range(5):
            focal_scale = 1 + 0.3 * k / 4 if zoom else 1.0
            for aperture in range(5):
                for h in range(16):
                    x = h / 15
                    chromatic.append(32768 + round(colour * chroma * 10 * focal_scale * (1 - 0.04 * aperture) *
                                                   x * (1 + 0.5 * x * x)))
    blur = bytes(min(255, round(chroma * h / 15 * 3 * s)) for s in (1.0, 0.8) for h in range(16))
    blur += struct.pack(">8H", *[1000 - 60 * i for i in range(8)])
    return (struct.pack(">416H", *illumination) + struct.pack(">4I", *open_fnumber) +
            struct.pack(">112H", *distortion) + struct.pack(">800H", *chromatic) + blur)


def master_data(cat):
    words = [0] * 24
    words[0] = MASTER_VERSION
    words[1] = len(cat.master)
    words[2] = MASTER_HEADER_SIZE
    words[8:14] = MASTER_BLOCK_SIZES
    out = [struct.pack(">24H", *words)]
    for m in cat.master:
        r = cat.master_lens(m)
        # lens id, data version, the two focal words, word 4 (the distortion
        # table's focal positions), words 5 to 7; bytes 16 and 17 (image
        # heights and aperture steps of the illumination table), the masks,
        # the extender generation, eleven reserved bytes.
        header = struct.pack(">8H", m["id"], m["version"], m["first"], m["second"], 7, 0, 0, 0)
        header += bytes([16, 13, m["available"], m["on"], m["generation"]]) + bytes(11)
        out.append(header + master_tables(m, r))
    data = b"".join(out)
    assert len(data) == MASTER_HEADER_SIZE + len(cat.master) * sum(MASTER_BLOCK_SIZES)
    return data


def main(argv):
    if len(argv) < 3 or argv[1] not in ("check", "generate") or (argv[1] == "generate") != (len(argv) == 4):
        sys.exit(__doc__)
    try:
        cat = Catalogue(argv[2])
        cat.check()
    except CatalogueError as e:
        sys.exit(str(e))
    if argv[1] == "generate":
        out = argv[3]
        os.makedirs(os.path.join(out, "resources"), exist_ok=True)
        write_if_changed(os.path.join(out, "resources", "catalogue.h"), header(cat))
        write_if_changed(os.path.join(out, "catalogue_tables.cpp"), tables(cat))
        write_if_changed(os.path.join(out, "lens_master.bin"), master_data(cat))
    else:
        print(f"catalogue ok: {len(cat.dictionary)} dictionary records, {len(cat.camera_models)} camera models, "
              f"{len(cat.master)} master records")


if __name__ == "__main__":
    main(sys.argv)
