#include "consignment/AccountDrawing.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Printers.h"
#include "platform/Vb.h"

#include <algorithm>

int WholeMm(double value) {
    return plat::CInt(value);
}

QString RateText(double rate) {
    QString text = QString::number(rate, 'g', 15);
    return text.replace(QLatin1Char('.'), plat::SystemDecimalChar());
}

QString RateColumnText(double rate) {
    return plat::Format(rate, QStringLiteral("00.#"));
}

QString LineNumberText(double number) {
    return plat::Format(number, QStringLiteral("000 "));
}

QString CommissionCaption(double percent) {
    return QStringLiteral("Commissioni (") + plat::Format(percent, QStringLiteral("#.00")) +
           QStringLiteral("%)");
}

QString TotalWeightText(double kg) {
    return QStringLiteral("Kg. Totali = ") + plat::Format(kg, QStringLiteral("#0.00"));
}

void SetPrintFont(double size, bool bold) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontSize(size);
    p.setFontBold(bold);
}

void PrintAt(double x, double y, const QString& text) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setCurrentX(WholeMm(x));
    p.setCurrentY(WholeMm(y));
    p.Print(text);
}

TableGeometry TableGeometryFor(double printableHeight, double tableTop) {
    TableGeometry g;
    g.height = WholeMm(printableHeight - 55 - tableTop - 10);
    g.linesPerPage = std::max(1, WholeMm((g.height - 5) / 5.0) - 2);
    return g;
}

int PageCountFor(int lines, int perPage) {
    if (perPage < 1) perPage = 1;
    return lines / perPage + (lines % perPage != 0 ? 1 : 0);
}

bool UsesBuiltInLetterhead() {
    return plat::InStr(Firm().FirmHeader[1], QStringLiteral("sebrolant"), 1, true) > 0;
}

QString BuiltInOfficePhone() {
    return QStringLiteral("0734 218456");
}

QString BuiltInFiscalCode() {
    return QStringLiteral("01874260448");
}

void PrintAccountLetterhead(double S, double T) {
    const QString& font = Settings().DocumentFontName;
    if (UsesBuiltInLetterhead()) {
        PrintTextAt(S, T, QStringLiteral("SEBROLANT BELMUSTRA s.r.l."), font, 12, kTrue);
        PrintTextAt(S + 18, T + 5, QStringLiteral("Commissionari"), font, 10, kFalse);
        PrintTextAt(S + 9, T + 10, QStringLiteral("Mercato Ittico Dolvemanto - Orvanta"), font, 8, kFalse);
        PrintTextAt(S + 14, T + 14, QStringLiteral("Telefoni: uff. ") + BuiltInOfficePhone(), font, 8,
                    kFalse);
        PrintTextAt(WholeMm(S + 8.5), T + 18, QStringLiteral("Cod. Fisc e Part. IVA ") + BuiltInFiscalCode(),
                    font, 8, kFalse);
        return;
    }
    const auto& h = Firm().FirmHeader;
    PrintTextAt(S, T, h[1] + QLatin1Char(' ') + h[2], font, 12, kTrue);
    PrintTextAt(S, T + 4, h[3], font, 10, kFalse);
    PrintTextAt(S, T + 8, h[4] + QLatin1Char(' ') + h[5], font, 9, kFalse);
    PrintTextAt(S, T + 12, h[6], font, 9, kFalse);
    PrintTextAt(S, T + 16, h[7], font, 9, kFalse);
}

void PrintAddresseeRight(double S, double T) {
    const CurrentRecords& a = Current();
    SetPrintFont(10, false);
    PrintAt(S + 122, T + 54, QStringLiteral("Spett.le Ditta"));
    SetPrintFont(10, true);
    PrintAt(S + 122, T + 59, a.AddresseeName1);
    double y = T + 64;
    if (a.AddresseeName2.size() >= 2) {
        PrintAt(S + 122, y, a.AddresseeName2);
        y += 5;
    }
    SetPrintFont(10, false);
    PrintAt(S + 122, y, a.AddresseeStreet);
    PrintAt(S + 122, y + 5, a.AddresseeTown);
}

void PrintAccountHeadingBoxes(double S, double T, const QString& accountNumber, int page,
                              int pages, const QString& transportDocRef) {
    SetPrintFont(10, false);
    DrawBoxAt(S, T + 44, 52, 5, plat::vbBlack, 1, kFalse);
    PrintAt(S + 5, T + 45, QStringLiteral("CONTO VENDITA N. ") + accountNumber);
    DrawBoxAt(S + 52, T + 44, 30, 5, plat::vbBlack, 1, kFalse);
    PrintAt(S + 54, T + 45, QStringLiteral("pag. %1 di %2").arg(page).arg(pages));
    PrintAt(S + 5, T + 50, QStringLiteral("Rif Doc. ") + transportDocRef);
}

void PrintTotalsColumn(const QList<TotalsLine>& lines, double captionX, double amountEnd,
                       double amountWidth) {
    for (const TotalsLine& l : lines) {
        if (!l.shown) continue;
        SetPrintFont(10, l.bold);
        PrintAt(captionX, l.y, l.caption);
        const double end = l.amountEnd > 0 ? l.amountEnd : amountEnd;
        PrintRightAligned(end - amountWidth, WholeMm(l.y), amountWidth, FormatThousands2(l.amount));
    }
}

void PrintSideNotes(const QList<SideNote>& notes) {
    for (const SideNote& n : notes) {
        if (!n.shown) continue;
        SetPrintFont(10, true);
        PrintAt(n.x, n.y, n.text);
    }
}

QString LegalNoteLine1() {
    return QStringLiteral("Cessione Intercomunitaria non imponibile");
}

QString LegalNoteLine2() {
    return QStringLiteral("Articolo EX 41 comma 1 DDLL 331/93");
}

QString ExpensesFootnote() {
    return QStringLiteral("(*) rimborso spese accessorie (Rif. Ns. Ft. Separata)");
}
