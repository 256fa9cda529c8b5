#include "notes/NotePrint.h"

#include "core/Globals.h"
#include "core/Money.h"
#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "notes/NoteLogic.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/System.h"

#include <algorithm>
#include <cmath>

namespace {

// The x of the columns and of their heads, from the side offset.
constexpr double kNumberX = 1, kZoneX = 9, kSpeciesX = 24, kWeightX = 64, kWeightWidth = 17,
                 kPriceX = 84, kPriceWidth = 16, kBuyerX = 104, kBuyerHeadX = 124;
constexpr double kHeadsY = 49, kFirstRowY = 65;
// The frame around the column heads: its top and bottom rules and the x of
// its upright lines.
constexpr double kFrameTop = 42, kFrameBottom = 60, kFrameHeight = 18;
constexpr double kFrameUprights[] = {0, 8, 63, 83, 103};

void say(const NotePrintContext& c, const QString& text) {
    if (c.caption) c.caption(text);
}

// Whose note it is: the supplier and the origin of one supplier's note.
QString noteParty(const NotePrintContext& c) {
    const QString origin = c.origin.trimmed();
    return origin.isEmpty() ? c.supplier.trimmed()
                            : c.supplier.trimmed() + QLatin1Char(' ') + origin;
}

} // namespace

bool PrintSupplierNote(const TextTable& rows, const QString& supplierArgument,
                       const NotePrintContext& context) {
    const bool wholeDay =
        supplierArgument.compare(QStringLiteral("TUTTO"), Qt::CaseInsensitive) == 0;
    const int n = rows.rowCount();
    std::vector<NoteLine> lines;
    lines.reserve(size_t(n));
    for (const TextRow& row : rows.rows())
        lines.push_back(NoteLineOf(row.toList()));
    if (n == 0) {
        plat::MsgBox(QStringLiteral("Nessuna trovata ..."), plat::vbExclamation);
        return false;
    }

    say(context, QStringLiteral("Calcolo Importo Totale della nota ..."));
    // Each line's amount is rounded once, as on every document; the page
    // amounts and the total are sums of them.
    Cents total;
    for (const NoteLine& l : lines)
        total += LineAmount(l.weight, l.price);

    const SettingsRecord& s = Settings();
    const NotePageShape shape = NotePageShapeFor(wholeDay, context.manyCreditNotes);
    // The whole-day note gathers each supplier's rows under its name, in the
    // order chosen within each supplier.
    if (wholeDay)
        std::stable_sort(lines.begin(), lines.end(), [](const NoteLine& a, const NoteLine& b) {
            return a.supplier.compare(b.supplier, Qt::CaseInsensitive) < 0;
        });
    // Pages hold as many printed lines as the page has rows: credit-note and
    // supplier headings take rows' places, so no row reaches the foot.
    const QList<QList<NotePrintLine>> plan = PaginateNote(lines, shape.rowsPerPage, wholeDay);
    const int pages = int(plan.size());
    const double B = s.PrintSideOffset, T = s.PrintTopOffset;
    const double D = s.DocumentFontSize;
    const QString font = s.DocumentFontName;
    const bool framed = s.NotePrintLayout != 0;
    const bool signature = s.NoteSignatureChoice == 1 && !wholeDay;
    const bool withOrigin = !wholeDay && s.NoteWithoutOrigin != kTrue;

    // One supplier's note is named after the supplier and the origin, so
    // the notes of a day are told apart by their names.
    plat::NameDocuments(plat::DocKind::DayNote, QString(),
                        wholeDay ? QStringLiteral("Giornata") : noteParty(context), Day().DayKey);
    plat::Printer& p = plat::CurrentPrinter();
    // The note reports its own failure, naming itself; the printer's message
    // would name only the printer.
    const plat::FailuresToldByCaller ownMessage(p);
    InitPrinterPage();
    const double H = std::min(279.0, std::round(p.ScaleHeight()));
    const double W = p.ScaleWidth();
    const double lotX = std::round(W - 35) + 1;
    const double ruleLength = Printing().PrintAreaWidth;
    const FirmIdentity& firm = Firm();

    auto text = [&p](double x, double y, const QString& t) {
        p.setCurrentX(x);
        p.setCurrentY(y);
        p.Print(t);
    };
    auto size = [&p](double points) { p.setFontSize(points); };

    for (int page = 1; page <= pages; ++page) {
        say(context, QStringLiteral("Pag. %1 di %2 in corso...").arg(page).arg(pages));
        p.setFontBold(false);
        // The page number keeps the size in effect: the document's on the
        // first page, the body's on the next ones.
        text(B + 150, 2, QStringLiteral("pagina %1 di %2").arg(page).arg(pages));
        size(12);
        // The firm's lines one under the other, a line's height apart, from
        // where the heading starts.
        const double headStep = std::max(4.0, p.TextHeight(QStringLiteral("Ag")));
        text(B, T + 10, firm.FirmName + QLatin1Char(' ') + firm.FirmHeader[3]);
        text(B, T + 10 + headStep,
             firm.FirmHeader[4] + QLatin1Char(' ') + firm.FirmHeader[5] + QLatin1Char(' ') +
                 firm.FirmHeader[6]);
        text(B, T + 10 + 2 * headStep, firm.FirmHeader[7]);
        size(D - 1);
        text(B + 10, T + 25, QStringLiteral("Velmorina del ") + Day().DayDateText);
        // One supplier's note names it; the whole-day note heads each
        // supplier's rows instead.
        text(B + 10, T + 30,
             wholeDay ? QStringLiteral("Fornitori: tutti i fornitori del giorno")
                      : QStringLiteral("Fornitore: ") + context.supplier);
        if (withOrigin)
            text(B + 10, T + 35, QStringLiteral("Provenienza del Prodotto ") + context.origin);

        if (framed) {
            DrawHLine(B, T + kFrameTop, ruleLength);
            DrawHLine(B, T + kFrameBottom, ruleLength);
            for (double x : kFrameUprights)
                DrawVLine(B + x, T + kFrameTop, kFrameHeight);
            DrawVLine(B + ruleLength, T + kFrameTop, kFrameHeight);
        }

        text(B + kNumberX, T + kHeadsY, QStringLiteral(" N"));
        text(B + kZoneX, T + kHeadsY, QStringLiteral("Zona"));
        text(B + kSpeciesX, T + kHeadsY, QStringLiteral("Denom. Prodotto"));
        text(B + kWeightX, T + kHeadsY, QStringLiteral("  KG"));
        text(B + kPriceX, T + kHeadsY, QStringLiteral("PREZZO"));
        text(B + kBuyerX, T + kHeadsY, QStringLiteral("Codice"));
        text(B + kBuyerHeadX, T + kHeadsY, QStringLiteral("Acquirente"));
        text(lotX, T + kHeadsY, QStringLiteral("Lotto"));

        Cents pageAmount;
        int number = 0;
        const QList<NotePrintLine>& onPage = plan[page - 1];
        for (int k = 0; k < int(onPage.size()); ++k) {
            const NotePrintLine& item = onPage[k];
            const NoteLine& l = lines[size_t(item.row)];
            const double y = T + kFirstRowY + k * shape.step;
            if (item.kind == NotePrintLine::SupplierHeading) {
                // At the top of a page that goes on with the supplier's rows.
                const bool continued = k == 0 && page > 1 &&
                                       lines[size_t(plan[page - 2].last().row)].supplier.compare(
                                           l.supplier, Qt::CaseInsensitive) == 0;
                text(B + kNumberX, y,
                     QStringLiteral("Fornitore: ") + l.supplier +
                         (continued ? QStringLiteral(" (segue)") : QString()));
                continue;
            }
            // A credit note takes a line of its own above its row.
            if (item.kind == NotePrintLine::CreditHeading) {
                text(B + kSpeciesX, y, QStringLiteral("Nota di Accredito ") + l.creditReference);
                continue;
            }
            ++number;
            PrintRightAligned(B + kNumberX, y, 5, QString::number(number));
            text(B + kZoneX, y, l.zone);
            // The species and the buyer fit their columns, smaller rather
            // than cut.
            PrintFittedText(B + kSpeciesX, y, kWeightX - kSpeciesX - 1, l.species);
            PrintRightAligned(B + kWeightX, y, kWeightWidth, FormatWeight(l.weight));
            PrintRightAligned(B + kPriceX, y, kPriceWidth, FormatThousands2(l.price));
            PrintFittedText(B + kBuyerX, y, lotX - 1 - (B + kBuyerX), l.buyer);
            text(lotX, y, l.lot);
            pageAmount += LineAmount(l.weight, l.price);
            if (framed) DrawHLine(B, y + shape.step - 2, ruleLength);
        }

        p.setFontBold(false);
        if (pages > 1 && page < pages) {
            text(B, H - 10,
                 QStringLiteral("Imp. Parziale pagina = Euro ") + pageAmount.format() +
                     QStringLiteral("   (continua)"));
        } else if (pages == 1) {
            text(B, H - 24, QStringLiteral(" Importo Totale = Euro ") + total.format());
        } else {
            text(B, H - 24,
                 QStringLiteral("Imp. Parziale di pagina = Euro ") + pageAmount.format());
            if (context.writeTotal)
                text(B + W * 0.5, H - 24,
                     QStringLiteral(" Importo Totale = Euro ") + total.format());
        }
        if (signature) {
            text(B, H - 15,
                 s.ConsignmentCity + QLatin1Char(' ') +
                     Vals().Today.toString(QStringLiteral("dd-MM-yyyy")));
            text(B + 95, H - 15, QStringLiteral("Firma del Venditore"));
            text(B + 95, H - 11, QString(19, QLatin1Char('_')));
        }
        if (page < pages) p.NewPage();
    }
    if (p.EndDoc()) return true;
    const QString which = wholeDay ? QStringLiteral("La nota di tutti i fornitori")
                                   : QStringLiteral("La nota di ") + noteParty(context);
    plat::MsgBox(which + QStringLiteral(" del ") + Day().DayDateText +
                     QStringLiteral(" non è stata stampata sulla stampante \"") + p.DeviceName() +
                     QStringLiteral("\":\r\n") + p.LastError(),
                 plat::vbCritical, QStringLiteral(" Errore di stampa"));
    return false;
}
