#!/usr/bin/env python3
"""The product catalogue (resources/catalogue.txt): reads and checks it, and
generates from it the C++ tables and the binary resources of the library.

    catalogue.py check CATALOGUE
    catalogue.py generate CATALOGUE OUTDIR

generate writes OUTDIR/resources/catalogue.h, OUTDIR/catalogue_tables.cpp and
OUTDIR/lens_master.bin. It runs on the build machine for both builds."""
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
        self.aum = {}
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
        elif section == "aum":
            key, value = (part.strip() for part in line.split("=", 1))
            self.aum[key] = value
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
        problems += self._check_aum()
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
            variant = number(n["variant_lens_id"])
            if not any(r["id"] == variant and r["wide"] == 70 for r in d):
                problems.append("names: variant_lens_id has no record with a wide end of 70")
        if problems:
            raise CatalogueError(f"{self.path}:\n  " + "\n  ".join(problems))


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


    def _check_aum(self):
        a = self.aum
        need = ("always_duplicate_lens_ids", "data_code_alias", "undefined_lens_log_words")
        problems = [f"aum: {key} missing" for key in need if key not in a]
        if problems:
            return problems
        ids = [number(v.strip()) for v in a["always_duplicate_lens_ids"].split(",")]
        if len(ids) != 3 or len(set(ids)) != 3 or not set(ids) <= {r["id"] for r in self.dictionary}:
            problems.append("aum: always_duplicate_lens_ids must name three distinct lens ids of the dictionary")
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
        "#ifdef _WIN32",
        f"inline constexpr char kImageLibraryFile[] = {c_string(cat.framework['image_library'] + '.dll')};",
        f"inline constexpr char kPropertySetLibraryFile[] = {c_string(cat.framework['property_set_library'] + '.dll')};",
        f"inline constexpr char kCameraSdkLibraryFile[] = {c_string(cat.framework['camera_sdk_library'] + '.dll')};",
        "#else",
        f"inline constexpr char kImageLibraryFile[] = {c_string('lib' + cat.framework['image_library'] + '.so')};",
        f"inline constexpr char kPropertySetLibraryFile[] = {c_string('lib' + cat.framework['property_set_library'] + '.so')};",
        f"inline constexpr char kCameraSdkLibraryFile[] = {c_string('lib' + cat.framework['camera_sdk_library'] + '.so')};",
        "#endif",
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
    lines += ["};", "", "}  // namespace quvax::catalogue", ""]
    return "\n".join(lines)


def master_data(cat):
    words = [0] * 24
    words[0] = MASTER_VERSION
    words[1] = 0
    words[2] = MASTER_HEADER_SIZE
    words[8:14] = MASTER_BLOCK_SIZES
    return struct.pack(">24H", *words)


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
        print(f"catalogue ok: {len(cat.dictionary)} dictionary records")


if __name__ == "__main__":
    main(sys.argv)
