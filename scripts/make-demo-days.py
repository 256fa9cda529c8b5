#!/usr/bin/env python3
"""Writes the demo folder's earlier market days from its own registries.

The days of September, October and November 2026 are made from the demo's
suppliers (name, commission, lot code), customers and species, the same way
the day-book editor stores a sale line: 35 fields separated by TAB,
Windows-1252, CR LF. The choice of lines is seeded by the date, so running
the script again writes the same files. The December days of the demo are
typed by hand: their lines are left alone but for their transport-document
numbers.

Transport documents are numbered through the year, as the program numbers
them: each day's documents follow on from the day before, the hand-typed
December days included (each day's numbers keep their order and marks), and
the last transport-document number of the counter file is raised to the
highest of them.

    scripts/make-demo-days.py [demo-folder]
"""

import datetime
import os
import random
import re
import sys

MONTH_DAYS = {
    9: [4, 11, 18, 25],
    10: [2, 9, 16, 23, 30],
    11: [6, 13, 20, 27],
}
YEAR = 2026

# Trace fields by species group: fishing gear, size, presentation.
TRAWL = ("RDT Reti da traino", "MED Medio", "WHL Intero")
SEINE = ("RCR Reti da circuizione e reti da raccolta", "PIC Piccolo", "WHL Intero")
DREDGE = ("DRA Draghe", "MED Medio", "OTH Altro")
LINES = ("LLS Palangari fissi", "GRA Grande", "WHL Intero")
GEAR = {
    "ACCIUGA": SEINE, "SARDINA": SEINE, "SGOMBRO": SEINE, "SPRATTO": SEINE,
    "COZZA": DREDGE, "VONGOLA VERACE": DREDGE, "VONGOLA FILIPPINA": DREDGE,
    "LUPINO": DREDGE, "CAPASANTA": DREDGE,
    "DENTICE": LINES, "PESCE SPADA": LINES, "RICCIOLA": LINES, "CERNIA BRUNA": LINES,
}
# The species the agent sells most, with a price range per kg.
SPECIES = {
    "ORATA": (9.5, 13.0), "SPIGOLA": (12.0, 16.5), "SOGLIOLA": (16.0, 22.0),
    "TRIGLIA DI FANGO": (7.5, 11.0), "NASELLO": (7.0, 10.5), "ACCIUGA": (2.2, 3.8),
    "SARDINA": (1.8, 3.0), "SGOMBRO": (2.8, 4.5), "CALAMARO": (13.0, 18.0),
    "SEPPIA": (8.0, 12.0), "POLPO": (10.0, 14.0), "COZZA": (1.4, 2.2),
    "VONGOLA VERACE": (6.5, 9.0), "GAMBERO ROSA": (14.0, 19.0), "SCAMPO": (26.0, 36.0),
    "CANOCCHIA": (9.0, 13.0), "DENTICE": (18.0, 24.0), "MERLANO": (5.5, 7.5),
    "ROMBO CHIODATO": (20.0, 27.0), "MOSCARDINO": (7.5, 10.0),
}
ZONE = "A083721 - Mediterraneo Adriatico"
ORIGIN = "IT Italia"
ALLERGENS = "XXX Pesce - Molluschi - Crostacei"


def read_table(path):
    with open(path, "rb") as f:
        text = f.read().decode("cp1252")
    return [line.split("\t") for line in text.replace("\r\n", "\r").split("\r") if line]


def amount_text(value):
    return f"{value:.2f}".replace(".", ",")


def commission_text(text):
    return text.replace(".", ",")


def day_lines(day, suppliers, customers, species, last_number):
    rng = random.Random(day.toordinal())
    previous = day - datetime.timedelta(days=1)
    lot_date = previous.strftime("%y%m%d")
    # Customers in the order they come, each with its transport-document
    # number, running on from the last number issued, as the editor gives
    # them.
    documents = {}
    lines = []
    for row in range(1, rng.randint(8, 13) + 1):
        supplier = rng.choice(suppliers)
        customer = rng.choice(customers)
        name = rng.choice(sorted(SPECIES))
        low, high = SPECIES[name]
        vat, _, latin, family, old_code, common, numeric, fao = species[name][:8]
        gear, size, presentation = GEAR.get(name, TRAWL)
        weight = round(rng.uniform(2.0, 60.0 if high < 5 else 25.0), 1)
        price = round(rng.uniform(low, high) * 10) / 10
        packages = max(1, int(weight // 6))
        code = customer[0]
        number = documents.setdefault(code, f"{last_number + len(documents) + 1:03d}")
        merge = (f"{gear[:3]} {fao} {size[:3]} FRE XXX {presentation[:3]} . XXX "
                 f"{ALLERGENS[4:]} {ZONE[:7]} {ORIGIN[:2]} ")
        fields = [
            f"{row:04d}", supplier[1], customer[1], code, name, ZONE,
            amount_text(weight), amount_text(price), vat, str(packages),
            "", "", "-", "0", commission_text(supplier[6]), "",
            old_code, ORIGIN, supplier[7] + lot_date, number, "",
            latin, family, common, numeric, gear, fao.strip(), size,
            "FRE Fresco / Refrigerato", "XXX Non Lavorato", presentation,
            merge, "", ".", ALLERGENS,
        ]
        assert len(fields) == 35
        lines.append("\t".join(fields))
    return lines, last_number + len(documents)


NUMBER = re.compile(r"^\s*(\d+)(.*)$")
TRANSPORT_FIELD = 19  # 0-based: field 20 of a day-book line


def renumber_day(path, last_number):
    """Gives the documents of a hand-typed day the numbers that follow
    last_number, in the order of their numbers; returns the last one."""
    with open(path, "rb") as f:
        text = f.read().decode("cp1252")
    lines = text.split("\r\n")
    values = sorted({int(m.group(1)) for line in lines if line
                     for m in [NUMBER.match(line.split("\t")[TRANSPORT_FIELD])] if m})
    given = {v: last_number + k + 1 for k, v in enumerate(values)}
    out = []
    for line in lines:
        fields = line.split("\t")
        if line and (m := NUMBER.match(fields[TRANSPORT_FIELD])):
            fields[TRANSPORT_FIELD] = f"{given[int(m.group(1))]:03d}" + m.group(2)
        out.append("\t".join(fields))
    with open(path, "wb") as f:
        f.write("\r\n".join(out).encode("cp1252"))
    return last_number + len(values)


def raise_counter(folder, number):
    """The counter file's second number (the last transport document) held
    at or above `number`; its other lines stay as they are."""
    path = os.path.join(folder, "_2020_ncv.txt")
    with open(path, "rb") as f:
        lines = f.read().decode("cp1252").split("\r\n")
    if int(lines[2]) < number:
        lines[2] = str(number)
    with open(path, "wb") as f:
        f.write("\r\n".join(lines).encode("cp1252"))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "demo")
    suppliers = read_table(os.path.join(folder, "_2020_Fornitori.txt"))
    customers = [c for c in read_table(os.path.join(folder, "_2020_Client32.txt"))
                 if c[6].strip().upper() != "ESCLUSO"]
    species = {s[1]: s for s in read_table(os.path.join(folder, "_2020_Descri32.txt"))}
    year_folder = os.path.join(folder, str(YEAR))
    os.makedirs(year_folder, exist_ok=True)
    made = set()
    last_number = 0
    for month, days in MONTH_DAYS.items():
        for d in days:
            day = datetime.date(YEAR, month, d)
            lines, last_number = day_lines(day, suppliers, customers, species, last_number)
            path = os.path.join(year_folder, day.strftime("%Y%m%d") + ".txt")
            with open(path, "wb") as f:
                f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
            made.add(os.path.basename(path))
            print(path)
    for name in sorted(os.listdir(year_folder)):
        if re.fullmatch(r"\d{8}\.txt", name) and name not in made:
            last_number = renumber_day(os.path.join(year_folder, name), last_number)
            print(os.path.join(year_folder, name))
    raise_counter(folder, last_number)


if __name__ == "__main__":
    main()
