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

// What a note prints: its lines in the order printed, their total, the
// printed lines of each page and the page's shape.
struct NotePlan {
    bool wholeDay = false;
    std::vector<NoteLine> lines;
    Cents total;
    NotePageShape shape;
    QList<QList<NotePrintLine>> pages;
};

NotePlan planNote(const TextTable& rows, bool wholeDay, const NotePrintContext& context) {
    NotePlan plan;
    plan.wholeDay = wholeDay;
    plan.lines.reserve(size_t(rows.rowCount()));
    for (const TextRow& row : rows.rows())
        plan.lines.push_back(NoteLineOf(row.toList()));
    say(context, QStringLiteral("Calcolo Importo Totale della nota ..."));
    // Each line's amount is rounded once, as on every document; the page
    // amounts and the total are sums of them.
    for (const NoteLine& l : plan.lines)
        plan.total += LineAmount(l.weight, l.price);
    plan.shape = NotePageShapeFor(wholeDay, context.manyCreditNotes);
    // The whole-day note gathers each supplier's rows under its name, in the
    // order chosen within each supplier.
    if (wholeDay)
        std::stable_sort(plan.lines.begin(), plan.lines.end(),
                         [](const NoteLine& a, const NoteLine& b) {
                             return a.supplier.compare(b.supplier, Qt::CaseInsensitive) < 0;
                         });
    // Pages hold as many printed lines as the page has rows: credit-note and
    // supplier headings take rows' places, so no row reaches the foot.
    plan.pages = PaginateNote(plan.lines, plan.shape.rowsPerPage, wholeDay);
    return plan;
}

// The pages of a note on the printer, with the measures and settings every
// page is drawn with.
class NoteSheet {
public:
    NoteSheet(const NotePlan& plan, const NotePrintContext& context, plat::Printer& p)
        : plan_(plan), context_(context), p_(p), s_(Settings()), firm_(Firm()) {
        B_ = s_.PrintSideOffset;
        T_ = s_.PrintTopOffset;
        D_ = s_.DocumentFontSize;
        framed_ = s_.NotePrintLayout != 0;
        signature_ = s_.NoteSignatureChoice == 1 && !plan.wholeDay;
        withOrigin_ = !plan.wholeDay && s_.NoteWithoutOrigin != kTrue;
        H_ = std::min(279.0, std::round(p.ScaleHeight()));
        W_ = p.ScaleWidth();
        lotX_ = std::round(W_ - 35) + 1;
        ruleLength_ = Printing().PrintAreaWidth;
    }

    int pageCount() const { return int(plan_.pages.size()); }

    void printPage(int page) {
        heading(page);
        columnHeads();
        foot(page, rows(page));
    }

private:
    const NotePlan& plan_;
    const NotePrintContext& context_;
    plat::Printer& p_;
    const SettingsRecord& s_;
    const FirmIdentity& firm_;
    double B_ = 0, T_ = 0, D_ = 0, H_ = 0, W_ = 0, lotX_ = 0, ruleLength_ = 0;
    bool framed_ = false, signature_ = false, withOrigin_ = false;

    void text(double x, double y, const QString& t) {
        p_.setCurrentX(x);
        p_.setCurrentY(y);
        p_.Print(t);
    }

    // The page number, the firm's lines, the day and whose note it is.
    void heading(int page) {
        const int pages = pageCount();
        p_.setFontBold(false);
        // The page number keeps the size in effect: the document's on the
        // first page, the body's on the next ones.
        text(B_ + 150, 2, QStringLiteral("pagina %1 di %2").arg(page).arg(pages));
        p_.setFontSize(12);
        // The firm's lines one under the other, a line's height apart, from
        // where the heading starts.
        const double headStep = std::max(4.0, p_.TextHeight(QStringLiteral("Ag")));
        text(B_, T_ + 10, firm_.FirmName + QLatin1Char(' ') + firm_.FirmHeader[3]);
        text(B_, T_ + 10 + headStep,
             firm_.FirmHeader[4] + QLatin1Char(' ') + firm_.FirmHeader[5] + QLatin1Char(' ') +
                 firm_.FirmHeader[6]);
        text(B_, T_ + 10 + 2 * headStep, firm_.FirmHeader[7]);
        p_.setFontSize(D_ - 1);
        text(B_ + 10, T_ + 25, QStringLiteral("Velmorina del ") + Day().DayDateText);
        // One supplier's note names it; the whole-day note heads each
        // supplier's rows instead.
        text(B_ + 10, T_ + 30,
             plan_.wholeDay ? QStringLiteral("Fornitori: tutti i fornitori del giorno")
                            : QStringLiteral("Fornitore: ") + context_.supplier);
        if (withOrigin_)
            text(B_ + 10, T_ + 35, QStringLiteral("Provenienza del Prodotto ") + context_.origin);
    }

    // The columns' heads, framed in the framed layout.
    void columnHeads() {
        if (framed_) {
            DrawHLine(B_, T_ + kFrameTop, ruleLength_);
            DrawHLine(B_, T_ + kFrameBottom, ruleLength_);
            for (double x : kFrameUprights)
                DrawVLine(B_ + x, T_ + kFrameTop, kFrameHeight);
            DrawVLine(B_ + ruleLength_, T_ + kFrameTop, kFrameHeight);
        }
        text(B_ + kNumberX, T_ + kHeadsY, QStringLiteral(" N"));
        text(B_ + kZoneX, T_ + kHeadsY, QStringLiteral("Zona"));
        text(B_ + kSpeciesX, T_ + kHeadsY, QStringLiteral("Denom. Prodotto"));
        text(B_ + kWeightX, T_ + kHeadsY, QStringLiteral("  KG"));
        text(B_ + kPriceX, T_ + kHeadsY, QStringLiteral("PREZZO"));
        text(B_ + kBuyerX, T_ + kHeadsY, QStringLiteral("Codice"));
        text(B_ + kBuyerHeadX, T_ + kHeadsY, QStringLiteral("Acquirente"));
        text(lotX_, T_ + kHeadsY, QStringLiteral("Lotto"));
    }

    // The page's lines: supplier and credit-note headings and the rows,
    // numbered; gives the page's amount.
    Cents rows(int page) {
        const std::vector<NoteLine>& lines = plan_.lines;
        Cents pageAmount;
        int number = 0;
        const QList<NotePrintLine>& onPage = plan_.pages[page - 1];
        for (int k = 0; k < int(onPage.size()); ++k) {
            const NotePrintLine& item = onPage[k];
            const NoteLine& l = lines[size_t(item.row)];
            const double y = T_ + kFirstRowY + k * plan_.shape.step;
            if (item.kind == NotePrintLine::SupplierHeading) {
                // At the top of a page that goes on with the supplier's rows.
                const bool continued =
                    k == 0 && page > 1 &&
                    lines[size_t(plan_.pages[page - 2].last().row)].supplier.compare(
                        l.supplier, Qt::CaseInsensitive) == 0;
                text(B_ + kNumberX, y,
                     QStringLiteral("Fornitore: ") + l.supplier +
                         (continued ? QStringLiteral(" (segue)") : QString()));
                continue;
            }
            // A credit note takes a line of its own above its row.
            if (item.kind == NotePrintLine::CreditHeading) {
                text(B_ + kSpeciesX, y, QStringLiteral("Nota di Accredito ") + l.creditReference);
                continue;
            }
            ++number;
            PrintRightAligned(B_ + kNumberX, y, 5, QString::number(number));
            text(B_ + kZoneX, y, l.zone);
            // The species and the buyer fit their columns, smaller rather
            // than cut.
            PrintFittedText(B_ + kSpeciesX, y, kWeightX - kSpeciesX - 1, l.species);
            PrintRightAligned(B_ + kWeightX, y, kWeightWidth, FormatWeight(l.weight));
            PrintRightAligned(B_ + kPriceX, y, kPriceWidth, FormatThousands2(l.price));
            PrintFittedText(B_ + kBuyerX, y, lotX_ - 1 - (B_ + kBuyerX), l.buyer);
            text(lotX_, y, l.lot);
            pageAmount += LineAmount(l.weight, l.price);
            if (framed_) DrawHLine(B_, y + plan_.shape.step - 2, ruleLength_);
        }
        return pageAmount;
    }

    // The page's amount or the note's total, and the seller's signature.
    void foot(int page, const Cents& pageAmount) {
        const int pages = pageCount();
        p_.setFontBold(false);
        if (pages > 1 && page < pages) {
            text(B_, H_ - 10,
                 QStringLiteral("Imp. Parziale pagina = Euro ") + pageAmount.format() +
                     QStringLiteral("   (continua)"));
        } else if (pages == 1) {
            text(B_, H_ - 24, QStringLiteral(" Importo Totale = Euro ") + plan_.total.format());
        } else {
            text(B_, H_ - 24,
                 QStringLiteral("Imp. Parziale di pagina = Euro ") + pageAmount.format());
            if (context_.writeTotal)
                text(B_ + W_ * 0.5, H_ - 24,
                     QStringLiteral(" Importo Totale = Euro ") + plan_.total.format());
        }
        if (signature_) {
            text(B_, H_ - 15,
                 s_.ConsignmentCity + QLatin1Char(' ') +
                     Vals().Today.toString(QStringLiteral("dd-MM-yyyy")));
            text(B_ + 95, H_ - 15, QStringLiteral("Firma del Venditore"));
            text(B_ + 95, H_ - 11, QString(19, QLatin1Char('_')));
        }
    }
};

} // namespace

bool PrintSupplierNote(const TextTable& rows, const QString& supplierArgument,
                       const NotePrintContext& context) {
    const bool wholeDay =
        supplierArgument.compare(QStringLiteral("TUTTO"), Qt::CaseInsensitive) == 0;
    if (rows.rowCount() == 0) {
        plat::MsgBox(QStringLiteral("Nessuna trovata ..."), plat::vbExclamation);
        return false;
    }
    const NotePlan plan = planNote(rows, wholeDay, context);

    // One supplier's note is named after the supplier and the origin, so
    // the notes of a day are told apart by their names.
    plat::NameDocuments(plat::DocKind::DayNote, QString(),
                        wholeDay ? QStringLiteral("Giornata") : noteParty(context), Day().DayKey);
    plat::Printer& p = plat::CurrentPrinter();
    // The note reports its own failure, naming itself; the printer's message
    // would name only the printer.
    const plat::FailuresToldByCaller ownMessage(p);
    InitPrinterPage();
    NoteSheet sheet(plan, context, p);
    const int pages = sheet.pageCount();
    for (int page = 1; page <= pages; ++page) {
        say(context, QStringLiteral("Pag. %1 di %2 in corso...").arg(page).arg(pages));
        sheet.printPage(page);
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
