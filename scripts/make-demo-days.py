#!/usr/bin/env python3
"""Writes the demo folder's earlier market days from its own registries.

The days of September, October and November 2026 are made from the demo's
suppliers (name, commission, lot code), customers and species, the same way
the day-book editor stores a sale line: 35 fields separated by TAB,
Windows-1252, CR LF. The choice of lines is seeded by the date, so running
the script again writes the same files. The December days of the demo are
typed by hand and left alone.

    scripts/make-demo-days.py [demo-folder]
"""

import datetime
import os
import random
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


def day_lines(day, suppliers, customers, species):
    rng = random.Random(day.toordinal())
    previous = day - datetime.timedelta(days=1)
    lot_date = previous.strftime("%y%m%d")
    # Customers in the order they come, each with its transport-document
    # number of the day, as the editor gives them.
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
        number = documents.setdefault(code, f"{len(documents) + 1:03d}")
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
    return lines


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "demo")
    suppliers = read_table(os.path.join(folder, "_2020_Fornitori.txt"))
    customers = [c for c in read_table(os.path.join(folder, "_2020_Client32.txt"))
                 if c[6].strip().upper() != "ESCLUSO"]
    species = {s[1]: s for s in read_table(os.path.join(folder, "_2020_Descri32.txt"))}
    year_folder = os.path.join(folder, str(YEAR))
    os.makedirs(year_folder, exist_ok=True)
    for month, days in MONTH_DAYS.items():
        for d in days:
            day = datetime.date(YEAR, month, d)
            lines = day_lines(day, suppliers, customers, species)
            path = os.path.join(year_folder, day.strftime("%Y%m%d") + ".txt")
            with open(path, "wb") as f:
                f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
            print(path)


if __name__ == "__main__":
    main()
