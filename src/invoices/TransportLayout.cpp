#include "invoices/TransportLayout.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "invoices/GraphicLayouts.h"
#include "invoices/PageProgress.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/Vb.h"

#include <algorithm>
#include <QWidget>

namespace {

void text(double x, double y, const QString& t, double size, bool bold = false) {
    PrintTextAt(x, y, t, Settings().DocumentFontName, float(size), bold ? kTrue : kFalse);
}

void box(double x, double y, double w, double h) {
    DrawBoxAt(x, y, w, h, plat::vbBlack, 1, kFalse);
}

QString plainNumber(double v) {
    QString t = QString::number(v, 'g', 15);
    return t.replace(QLatin1Char('.'), DecimalChar());
}

void letterhead(double x) {
    const auto& f = Firm().FirmHeader;
    const double top = Settings().PrintTopOffset;
    text(x, top + 10, f[1] + QLatin1Char(' ') + f[2], 12, true);
    text(x, top + 14, f[3], 10);
    text(x, top + 18, f[4] + QStringLiteral(" - ") + f[5], 9);
    text(x, top + 22, f[6], 9);
    text(x, top + 26, f[7], 9);
    text(x, top + 30, Settings().ApprovalMark + QStringLiteral(" cod. ") + Firm().AgentCode, 9);
}

void productTable(double L, const OperatorPrintData& data, int page) {
    plat::Printer& p = plat::CurrentPrinter();
    box(L, 93, 168, 104);
    DrawHLine(L, 97, 168, 0, 1);
    DrawVLine(L + 70, 93, 124, 0, 1);
    for (double x : {90.0, 107.0, 124.0, 141.0, 151.0})
        DrawVLine(L + x, 93, 104, 0, 1);
    text(L + 1, 93, QStringLiteral("Descrizione e Denom.scientifica"), 10);
    PrintRightAligned(L + 73, 93, 11, QStringLiteral("Colli"));
    PrintRightAligned(L + 90, 93, 17, QStringLiteral("Peso Kg."));
    PrintRightAligned(L + 107, 93, 17, QStringLiteral("Prezzo "));
    PrintRightAligned(L + 124, 93, 17, QStringLiteral("Importo "));
    PrintRightAligned(L + 141, 93, 9, QStringLiteral("IVA"));
    PrintRightAligned(L + 151, 93, 17, QStringLiteral("ZONA*"));
    for (int k = 1; k <= 4; ++k)
        DrawHLine(L, 97 + 20 * k, 168, 0, 1);

    const QList<DocumentLine>& lines = data.Document.Lines;
    const int first = (page - 1) * kTransportRowsPerPage;
    const int last = std::min<int>(page * kTransportRowsPerPage, lines.size());
    for (int i = first; i < last; ++i) {
        const DocumentLine& l = lines[i];
        const double y = 97 + 20 * (i - first);
        // Every band's figures and description print at 9 points, so the
        // bands of a page look alike.
        p.setFontName(Settings().DocumentFontName);
        p.setFontSize(9);
        p.setFontBold(false);
        PrintRightAligned(L + 73, y, 16, data.PackagesText.value(i) + QStringLiteral("  "));
        PrintRightAligned(L + 90, y, 16, FormatThousandsN(l.Weight, 3));
        PrintRightAligned(L + 107, y, 16, FormatThousands2(l.Price));
        PrintRightAligned(L + 124, y, 16, FormatThousands2(l.Amount));
        PrintRightAligned(L + 141, y, 9, plat::Format(l.VatRate, QStringLiteral("00")));
        QString all =
            l.SpeciesText + QStringLiteral(" (") + l.LatinName + QStringLiteral(") ") + l.TraceText;
        QString l1 = all, r1, l2, r2, l3, r3;
        WrapToWidth(69, all, l1, r1);
        l2 = r1;
        WrapToWidth(69, r1, l2, r2);
        if (r1.isEmpty()) l2.clear();
        l3 = r2;
        WrapToWidth(69, r2, l3, r3);
        if (r2.isEmpty()) l3.clear();
        text(L + 1, y, l1, 9);
        if (!l2.isEmpty()) text(L + 1, y + 4, l2, 9);
        if (!l3.isEmpty()) text(L + 1, y + 8, l3, 9);
        if (!r3.isEmpty()) text(L + 1, y + 12, r3, 9);
        text(L + 1, y + 16, QStringLiteral("Lotto: ") + l.Lot, 9);
        PrintRightAligned(L + 151, y, 16, TransportZoneCode(l.Zone));
    }
}

void transportBlock(double X0, const OperatorPrintData& data, const TransportBlock& t,
                    bool creditNote) {
    plat::Printer& p = plat::CurrentPrinter();
    p.setFontSize(9);
    p.setFontBold(false);
    box(X0 + 22, 197, 70, 26);
    text(X0 + 24, 198, QStringLiteral("Causale trasporto: ") + t.Reason.trimmed(), 9);
    text(X0 + 24, 203, QStringLiteral("Aspetto esteriore dei beni: ") + t.Appearance.trimmed(), 9);
    text(X0 + 24, 208, QStringLiteral("Trasporto mezzo: ") + t.Means.trimmed(), 9);
    text(X0 + 24, 213, QStringLiteral("Numero colli: ") + plainNumber(data.TotalPackages), 9);
    text(X0 + 24, 218,
         QStringLiteral("Peso netto: ") + plat::Format(data.TotalWeight, QStringLiteral("#0.00")) +
             QStringLiteral("kg"),
         9);
    for (int k = 0; k < 3; ++k)
        box(X0 + 22 + 56 * k, 223, 56, 20);
    text(X0 + 24, 224, QStringLiteral("Incaricato del trasporto:"), 9);
    if (!creditNote)
        for (int k = 0; k < 3; ++k)
            text(X0 + 24, 228 + 4 * k, t.Carrier[k].trimmed(), 9);
    text(X0 + 80, 224, QStringLiteral("Ora inizo trasporto____________"), 9);
    text(X0 + 80, 229, QStringLiteral("Firma Vettore"), 9);
    text(X0 + 136, 224, QStringLiteral("Firma Destinatario"), 9);
    box(X0 + 22, 243, 168, 6);
    text(X0 + 24, 244, QStringLiteral("Annotazioni"), 9);
}

void totalsGrid(const DocumentPrintData& d, const TransportCosts& c, bool lastPage) {
    const double R = 186;
    const VatRates rates = ConfiguredVatRates();
    struct Row {
        double y;
        QString left;
        double leftValue;
        QString right;
        double rightX;
        double rightValue;
    };
    const Row rows[] = {
        {198, QStringLiteral("Impo. ") + plainNumber(rates.Rate3) + QStringLiteral("%"), d.Taxable3,
         QStringLiteral("IVA ") + plainNumber(rates.Rate3) + QStringLiteral("%"), R - 41, d.Vat3},
        {202, QStringLiteral("Impo. ") + plainNumber(rates.Rate1) + QStringLiteral("%"), d.Taxable1,
         QStringLiteral("IVA ") + plainNumber(rates.Rate1) + QStringLiteral("%"), R - 41, d.Vat1},
        {206, QStringLiteral("Impo. ") + plainNumber(rates.Rate2) + QStringLiteral("%"), d.Taxable2,
         QStringLiteral("IVA ") + plainNumber(rates.Rate2) + QStringLiteral("%"), R - 41, d.Vat2},
        {210, QStringLiteral("Spese"), c.Costs, QStringLiteral("IVA Spese"), R - 41, c.CostsVat},
        {214, QStringLiteral("Totale Imp."), d.Taxable1 + d.Taxable3 + d.Taxable2 + c.Costs,
         QStringLiteral("Totale IVA"), R - 45, d.Vat1 + d.Vat2 + d.Vat3 + c.CostsVat},
        {218, QString(), 0, QStringLiteral("Totale Fattura"), R - 47, c.DocumentTotal},
    };
    for (const Row& r : rows) {
        if (!r.left.isEmpty()) {
            text(R - 92, r.y, r.left, 9);
            box(R - 75, r.y, 25, 4);
            if (lastPage) PrintRightAligned(R - 75, r.y, 24, FormatThousands2(r.leftValue));
        }
        text(r.rightX, r.y, r.right, 9);
        box(R - 25, r.y, 25, 4);
        if (lastPage) PrintRightAligned(R - 25, r.y, 24, FormatThousands2(r.rightValue));
    }
}

} // namespace

int TransportPageCount(int lines) {
    return std::max(1, (lines + kTransportRowsPerPage - 1) / kTransportRowsPerPage);
}

QString TransportZoneCode(const QString& zone) {
    if (zone.isEmpty()) return QString();
    QString code;
    if (zone.at(0).toUpper() == QLatin1Char('A')) {
        const int dash = zone.indexOf(QLatin1Char('-'));
        code = (dash < 0 ? zone : zone.left(dash)).trimmed();
    } else {
        code = zone.left(1);
    }
    bool digit = false;
    const int v = code.toInt(&digit);
    return digit && code.size() == 1 ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')) : code;
}

TransportCosts PrintDocumentWithTransport(const OperatorPrintData& data,
                                          const TransportBlock& transport, bool creditNote,
                                          QWidget* window, bool* ok) {
    const TransportCosts costs =
        DocumentTransportCosts(data.Document, transport.Costs, transport.VatRate, creditNote);
    plat::Printer& p = plat::CurrentPrinter();
    InitPrinterPage();
    if (!p.setOrientation(plat::vbPRORPortrait) || p.Orientation() != plat::vbPRORPortrait) {
        plat::MsgBox(QStringLiteral("la stampante non è orientata in verticale"), plat::vbCritical);
        p.KillDoc();
        if (ok) *ok = false;
        return costs;
    }
    const double X0 = Settings().PrintSideOffset + 1 - 10;
    const double L = X0 + 22;
    const int pages = TransportPageCount(int(data.Document.Lines.size()));
    const CurrentRecords& c = Current();
    for (int page = 1; page <= pages; ++page) {
        if (window) window->setWindowTitle(PageProgressCaption(c.CustCode, page, pages));
        text(L, 48, QStringLiteral("Data: ") + data.Document.DateText, 10);
        text(X0 + 146, 48,
             (creditNote ? QStringLiteral("Nota di Credito n. ") : QStringLiteral("Fattura n. ")) +
                 data.Document.NumberText,
             10);
        text(X0 + 146, 52, QStringLiteral("pag. %1 di %2").arg(page).arg(pages), 8);
        letterhead(L);
        text(L, 59, QStringLiteral("Spett. Ditta"), 10);
        text(X0 + 69, 59, c.CustName, 10);
        text(X0 + 69, 63, c.CustStreet, 10);
        text(X0 + 69, 67, c.CustTown, 10);
        text(X0 + 69, 71, QStringLiteral("Cod. Fisc. e P.IVA ") + c.CustVatNumber, 10);
        text(L, 79,
             QStringLiteral("Sped. a mezzo destinatario; cond. di pagamento: rimessa diretta "
                            "ricevimento fattura."),
             7);
        text(L, 83,
             QStringLiteral("Banca di appoggio: ") + Settings().AgentIban2 +
                 QStringLiteral(" - IBAN ") + Settings().AgentIban1,
             7);
        text(L, 88,
             QStringLiteral("* Vedi Legenda CE sull'identificazione dei prodotti ittici - Reg CE "
                            "n. 104/2000 art. 4."),
             7);
        text(L, 253,
             QStringLiteral(
                 "NON SI ACCETTANO CONTESTAZIONI SE NON COMUNICATE a MEZZO MAIL O FAX il GIORNO "
                 "SUCCESSIVO alla CONSEGNA della MERCE"),
             7, true);
        text(L, 257,
             QStringLiteral("Assolve agli obblighi di cui All'art 62, comma1, legge 24 Gennaio "
                            "n.1, convertito, con "
                            "modifiche, dalla Legge 24 Marcp 2012, n27"),
             7);
        p.setFontSize(10);
        productTable(L, data, page);
        transportBlock(X0, data, transport, creditNote);
        totalsGrid(data.Document, costs, page == pages);
        if (page < pages) {
            // On the sheet, in the notes box's right end, where it is seen.
            text(X0 + 165, 244, QStringLiteral("Continua ..."), 9, true);
            p.NewPage();
        }
    }
    const bool done = p.EndDoc() && !p.DocumentFailed();
    if (ok) *ok = done;
    return costs;
}
