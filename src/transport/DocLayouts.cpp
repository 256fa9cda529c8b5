#include "transport/DocLayouts.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/PrintHelpers.h"
#include "core/Settings.h"
#include "core/TextHelpers.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/Profile.h"
#include "platform/System.h"
#include "platform/Vb.h"
#include "store/RecordFields.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kNumberBlank = QStringLiteral("______________");             // 14
const QString kRuleLine = QStringLiteral("_____________________________"); // 29
const QString kBusinessLine = QStringLiteral("Prodotti della Pesca e Commissionaria Ittica");
const QString kBranchLine = QStringLiteral("Filiale del Mercato Ittico del Dolvemanto (ORVANTA)");

plat::Printer& printer() {
    return plat::CurrentPrinter();
}

int whole(double v) {
    return int(plat::RoundHalfEven(v));
}

// The longest start of the text that is at most `width` wide in the current
// font, so that a text never runs over the next column or off the page;
// *measured gets its width.
QString fitted(const QString& text, double width, double* measured = nullptr) {
    plat::Printer& p = printer();
    double w = text.isEmpty() ? 0 : p.TextWidth(text);
    QString out = text;
    if (w > width) {
        int lo = 0, hi = int(text.size());
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (p.TextWidth(text.left(mid)) <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        out = text.left(lo);
        w = out.isEmpty() ? 0 : p.TextWidth(out);
    }
    if (measured) *measured = w;
    return out;
}

// Prints the text, cut at `width`, with its left edge at x, `strikes` times
// at the same place.
void textAt(double x, double y, const QString& text, double width, int strikes = 1) {
    plat::Printer& p = printer();
    const QString t = fitted(text, width);
    for (int s = 0; s < strikes; ++s) {
        p.setCurrentX(x);
        p.setCurrentY(y);
        p.Print(t);
    }
}

void textTwice(double x, double y, const QString& text, double width) {
    textAt(x, y, text, width, 2);
}

// Centred on `centre` where the text fits; a text too wide to stand
// centred moves left as far as it must to end by `right`, and only a text
// wider than 0..right is cut.
void centred(double y, const QString& text, double centre, double right, int strikes = 1) {
    double w = 0;
    const QString t = fitted(plat::Trim(text), right, &w);
    const double x = std::max(0.0, std::min(centre - w / 2, right - w));
    for (int s = 0; s < strikes; ++s) {
        printer().setCurrentX(x);
        printer().setCurrentY(y);
        printer().Print(t);
    }
}

// Ending at `end`; returns the left edge.
double rightAligned(double end, double y, const QString& text, double width, int strikes = 1) {
    double w = 0;
    const QString t = fitted(text, width, &w);
    for (int s = 0; s < strikes; ++s) {
        printer().setCurrentX(end - w);
        printer().setCurrentY(y);
        printer().Print(t);
    }
    return end - w;
}

QString fontCaption() {
    return printer().FontName() + QLatin1Char('/') +
           QString::number(Settings().DocumentFontSize).replace(QLatin1Char('.'), DecimalChar());
}

int pagesFor(int lines, int perPage) {
    if (perPage < 1) perPage = 1;
    return std::max(1, (lines + perPage - 1) / perPage);
}

// The geometry of one print of the new layouts.
struct NewPage {
    int W = 0, H = 0, L = 0, A = 0, D = 0, R = 0;
    int rowsPerLine = 3;
    bool builtIn = false;
};

NewPage newPageGeometry(bool allergens) {
    NewPage g;
    bool overflow = false;
    g.H = plat::CInt(Settings().SanitaryDocPageHeight, &overflow);
    g.W = plat::CInt(Settings().SanitaryDocPageWidth, &overflow);
    g.L = int(Settings().SanitaryDocLogoOffset);
    g.A = int(Settings().SanitaryDocAdjust);
    g.D = int(Settings().SanitaryDocDestHeight);
    g.R = int(Settings().SanitaryDocFromRight);
    g.rowsPerLine = allergens ? 4 : 3;
    g.builtIn = Transport().BuiltInLetterheadOn != 0;
    return g;
}

// Goods lines per page: the height from the first goods row to the foot of
// the page (less the footer's 10 mm on a sanitary document) in 4 mm rows,
// lowered to whole goods lines. The allowance above the goods rows is the
// heading's own (9 mm with the configured heading lines, none with the
// built-in letterhead), so the last row stays above the footer and a
// document prints alike whatever was printed before it.
int linesPerPage(const NewPage& g, bool transportDoc) {
    const int S = g.builtIn ? 0 : 9;
    double height = g.H - (S + 60) - g.D;
    if (!transportDoc) height -= 10;
    int rows = whole(height / 4.0);
    for (int k = 0; k < g.rowsPerLine - 1 && rows % g.rowsPerLine != 0; ++k)
        --rows;
    return std::max(1, rows / g.rowsPerLine);
}

// The right edge a heading line may reach: the page's, or the approval
// oval's left edge for the lines beside the oval.
double headingRight(double y, double pageRight, int R) {
    if (Settings().PrintOval == 0) return pageRight;
    const double ovalLeft = plat::RoundHalfEven(Settings().OvalCentreX + R) - 19 - 11 - 1;
    const double ovalY = Settings().OvalCentreY;
    if (y + 4 < ovalY - 3.3 || y > ovalY + 3.3) return pageRight;
    return std::min(pageRight, ovalLeft);
}

// The built-in letterhead with its title and number line, from `top`; the
// centre is in the page right of a 45 mm band. Lines beside the approval
// oval stop short of it, and the firm's name short of its approval number.
void builtInLetterhead(int top, int left, int right, int R, bool transportDoc,
                       const QString& numberBox) {
    plat::Printer& p = printer();
    p.setFontSize(10);
    int y = top + 4;
    const int centre = whole(left + 45 + (right - 45) * 0.5);
    const double edge = right + left;
    const QString approval = BuiltInApprovalNumber();
    const double approvalEnd = std::min(edge - 1, headingRight(y, edge, R));
    const double approvalLeft = rightAligned(approvalEnd, y, approval, right);
    centred(y, BuiltInFirmName(), centre, approvalLeft - 2);
    centred(y + 5, kBusinessLine, centre, headingRight(y + 5, edge, R));
    centred(y + 10, BuiltInAddressLine(), centre, headingRight(y + 10, edge, R));
    centred(y + 15, kBranchLine, centre, headingRight(y + 15, edge, R));
    p.setFontSize(11);
    centred(y + 20,
            transportDoc ? QStringLiteral("DOCUMENTO di TRASPORTO") : Settings().SanitaryDocTitle,
            centre, headingRight(y + 20, edge, R));
    const QString number = QStringLiteral("M./I. ") + Settings().ApprovalMark +
                           QStringLiteral(" no.") + PrintedDocumentNumber(numberBox);
    y += 5;
    centred(y + 19, number + QStringLiteral(" del ") + Day().DayDateText, centre,
            headingRight(y + 19, edge, R));
}

// The new layout and its variants; `B` is the body shift of each page.
void printNewLayout(const DocumentPrintInput& in, bool allergens, PrintOutcome& out) {
    const ComposedDocument& doc = *in.doc;
    plat::Printer& p = printer();
    const int n = doc.lineCount();
    InitPrinterPage();
    out.fontCaption = fontCaption();
    const NewPage g = newPageGeometry(allergens);
    const int P = linesPerPage(g, in.transportDoc);
    const int pages = pagesFor(n, P);
    out.linesPerPage = P;
    out.pages = pages;
    const int R = g.R, W = g.W, H = g.H;
    const double right = W + R - 1; // right-aligned texts end here
    Printing().PrintAreaWidth = qint16(W);

    for (int page = 1; page <= pages; ++page) {
        int B = 0;
        p.setFontBold(false);
        p.setFontSize(8);
        rightAligned(right, 0, QStringLiteral("pagina %1 di %2").arg(page).arg(pages), W);

        if (g.builtIn) {
            builtInLetterhead(B, 0, W, R, in.transportDoc, in.numberBox);
        } else {
            p.setFontSize(10);
            const int T = B + 3;
            const int Xc = whole(g.L + (W - g.L) * 0.5 - g.A + R);
            for (int k = 1; k <= 6; ++k) {
                const int y = T - 1 + 4 * (k - 1);
                centred(y, Firm().DocHeader[size_t(k)], Xc, headingRight(y, W + R, R), 2);
            }
            B += 9;
            p.setFontSize(11);
            const QString title = in.transportDoc ? QStringLiteral("DOCUMENTO di TRASPORTO - ") +
                                                        Settings().ApprovalMark
                                                  : Settings().SanitaryDocTitle;
            const QString numberLine =
                QLatin1Char('(') + Settings().ApprovalMark + QStringLiteral(") no. ") +
                PrintedDocumentNumber(in.numberBox) + QStringLiteral(" del ") + Day().DayDateText;
            centred(T + 25, title, Xc, W + R, 2);
            centred(T + 30, numberLine, Xc, W + R, 2);
        }
        plat::DoEvents();
        B += g.D;

        // Addressee on the left half, destination or carrier on the right.
        p.setFontSize(9);
        const int T = B + 35;
        const double leftX = R + 10;
        const double rightX = W * 0.5 + (allergens ? 20 : 10) + R;
        const double leftWidth = rightX - leftX - 2;
        const double rightWidth = right - rightX;
        const CurrentRecords& c = Current();
        textTwice(leftX, T, QStringLiteral("Destinatario:"), leftWidth);
        textTwice(leftX, T + 4, c.CustName, leftWidth);
        textTwice(leftX, T + 8, c.CustStreet + QStringLiteral(" - ") + c.CustTown, leftWidth);
        textTwice(leftX, T + 12, QStringLiteral("p. iva ") + c.CustVatNumber, leftWidth);

        QString heading = QStringLiteral("Destinazione merce:");
        QStringList lines = {kRuleLine, kRuleLine, kRuleLine};
        if (!allergens) {
            const QString deliveryStreet = plat::Trim(c.CustDestStreet);
            if (in.destination == DestinationSource::WindowChoice && !in.useDefaultAddress) {
                heading = in.destinationHeading;
                const QStringList typed = in.destinationLines;
                if (!plat::Trim(typed.value(0)).isEmpty())
                    lines = {plat::Trim(typed.value(0)), plat::Trim(typed.value(1)),
                             plat::Trim(typed.value(2))};
            } else if (deliveryStreet.size() >= 2) {
                lines = {QString(), deliveryStreet, c.CustDestTown};
            }
        }
        textTwice(rightX, T, heading, rightWidth);
        for (int k = 0; k < 3; ++k)
            textTwice(rightX, T + 4 * (k + 1), lines[k], rightWidth);

        double ovalX = whole(Settings().OvalCentreX + R);
        DrawOvalMark(0, ovalX, Settings().OvalCentreY);

        p.setFontSize(8);
        const QString weightHead =
            in.prices ? QStringLiteral("PESO_Kg  Prezzo") : QStringLiteral("PESO Kg");
        textTwice(R + 2, B + 55, QStringLiteral("COLLI"), 12);
        textTwice(R + 14, B + 55, QStringLiteral("LOTTO"), 50);
        textTwice(R + 65, B + 55, QStringLiteral("DESCRIZIONE"), 40);
        rightAligned(right, B + 55, weightHead, W, 2);

        p.setFontSize(9);
        const double textX = R + 15;
        for (int j = 1; j <= P; ++j) {
            const int k = (page - 1) * P + j; // document line, 1-based
            if (k > n) break;
            const size_t i = size_t(k - 1);
            const double y = B + 60 + 4.0 * g.rowsPerLine * (j - 1);
            rightAligned(R + 10, y, QString::number(doc.Packages[i]), 10);
            QString weight = FormatThousands2(doc.Weights[i]);
            if (in.prices) weight += QStringLiteral(" € ") + FormatThousands2(doc.Prices[i]);
            const double weightLeft = rightAligned(right, y, weight, W);
            const QString description = plat::UCase(doc.Descriptions[k - 1]) +
                                        QStringLiteral(" (") + doc.LatinNames[k - 1] +
                                        QLatin1Char(')');
            textAt(textX, y, description, weightLeft - 2 - textX);
            textAt(textX, y + 4, doc.Origins[k - 1] + QLatin1Char(' ') + doc.FirstLandings[k - 1],
                   right - textX);
            textAt(textX, y + 8, doc.Details[k - 1], right - textX);
            if (allergens) textAt(textX, y + 12, doc.Allergens[k - 1], right - textX);
        }
        if (page < pages) {
            p.NewPage();
            plat::DoEvents();
        }
    }
    if (!in.transportDoc) {
        const double x = 5 + 5 + R;
        textAt(x, H - 10, Settings().SanitaryDocFooter1, right - x);
        textAt(x, H - 6, Settings().SanitaryDocFooter2, right - x);
    }
    p.EndDoc();
}

void printOldLayout(const DocumentPrintInput& in, PrintOutcome& out) {
    const ComposedDocument& doc = *in.doc;
    plat::Printer& p = printer();
    plat::MsgBox(QStringLiteral("doc pravon "), plat::vbOKOnly);
    const int n = doc.lineCount();
    InitPrinterPage();
    out.fontCaption = fontCaption();
    bool overflow = false;
    const int H = plat::CInt(Settings().SanitaryDocPageHeight, &overflow);
    const int W = plat::CInt(Settings().SanitaryDocPageWidth, &overflow);
    const int G = int(Settings().SanitaryDocLogoOffset);
    const int P = OldLayoutLinesPerPage();
    const int pages = pagesFor(n, P);
    out.linesPerPage = P;
    out.pages = pages;
    out.linesPagesCaption = QStringLiteral("%1/%2").arg(n).arg(pages);
    const int side = 2;

    for (int page = 1; page <= pages; ++page) {
        p.setFontBold(false);
        p.setFontSize(8);
        rightAligned(W, 0, QStringLiteral("pagina %1 di %2").arg(page).arg(pages), W);
        p.setFontSize(10);
        const int C = whole(side + G + (W - G) * 0.5);
        centred(3, plat::UCase(Firm().FirmHeader[1]) + QStringLiteral(" S.N.C"), C, W);
        rightAligned(W, 3, BuiltInApprovalNumber(), W);
        centred(8, kBusinessLine, C, W);
        centred(13, BuiltInAddressLine(), C, W);
        centred(18, kBranchLine, C, W);
        p.setFontSize(11);
        centred(25,
                in.transportDoc ? QStringLiteral("DOCUMENTO di TRASPORTO")
                                : Settings().SanitaryDocTitle,
                C, W);
        centred(29,
                QStringLiteral("M./I. ") + Settings().ApprovalMark + QStringLiteral(" no.") +
                    PrintedDocumentNumber(in.numberBox) + QStringLiteral(" del ") +
                    Day().DayDateText,
                C, W);

        p.setFontSize(9);
        const CurrentRecords& c = Current();
        const double x = side + 10;
        // Beside the approval oval the lines stop short of it.
        const double width = Settings().PrintOval ? W - 19 - 11 - x - 1 : W - x;
        textAt(x, 35, QStringLiteral("Destinatario:"), width);
        double ovalX = W;
        DrawOvalMark(0, ovalX, 38);
        textAt(x, 39, c.CustName, width);
        textAt(x, 43, c.CustStreet + QStringLiteral(" - ") + c.CustTown, W - x);
        textAt(x, 47, QStringLiteral("p. iva ") + c.CustVatNumber, W - x);

        p.setFontSize(8);
        textAt(side + 2, 55, QStringLiteral("COLLI"), 12);
        textAt(side + 14, 55, QStringLiteral("LOTTO  Z.FAO"), 50);
        textAt(side + 65, 55, QStringLiteral("DESCRIZIONE"), 40);
        rightAligned(W, 55, QStringLiteral("PESO Kg"), W);

        p.setFontSize(9);
        double y = 60;
        for (int i = 1; i <= P; ++i) {
            const int k = (page - 1) * P + i;
            if (k > n) break;
            rightAligned(side + 10, y, QString::number(doc.Packages[size_t(k - 1)]), 10);
            const double weightLeft =
                rightAligned(W, y, FormatThousands2(doc.Weights[size_t(k - 1)]), W);
            const double textX = side + 15;
            textAt(textX, y,
                   doc.Descriptions[k - 1] + QStringLiteral(" (") + doc.LatinNames[k - 1] +
                       QLatin1Char(')'),
                   weightLeft - 2 - textX);
            y += 4;
            textAt(side + 35, y, doc.Allergens[k - 1], W - side - 35);
            y += 4;
        }
        if (page < pages) {
            textAt(side + 5, H - 8, QStringLiteral("(continua)"), W);
            p.NewPage();
        }
    }
    if (!in.transportDoc) {
        const double x = 7 + 5 + Settings().SanitaryDocFromRight;
        textAt(x, H - 10, Settings().SanitaryDocFooter1, W - x);
        textAt(x, H - 6, Settings().SanitaryDocFooter2, W - x);
    }
    p.EndDoc();
}

} // namespace

DocLayout ChooseDocLayout(short newLayout, short printAllergens) {
    if (newLayout != -1) return DocLayout::Old;
    return printAllergens != 0 ? DocLayout::Allergens : DocLayout::New;
}

QString PrintedDocumentNumber(const QString& numberBox) {
    QString number = plat::Trim(numberBox);
    const int paren = number.indexOf(QLatin1Char('('));
    if (paren >= 0) number = plat::Trim(number.left(paren));
    return number.isEmpty() ? kNumberBlank : number;
}

int NewLayoutLinesPerPage(bool transportDoc, bool allergens, bool builtInLetterhead) {
    NewPage g = newPageGeometry(allergens);
    g.builtIn = builtInLetterhead;
    return linesPerPage(g, transportDoc);
}

int OldLayoutLinesPerPage() {
    bool overflow = false;
    const int H = plat::CInt(Settings().SanitaryDocPageHeight, &overflow);
    const int rows = whole((H - 68) / 4.0) - 5;
    return std::max(1, int(std::floor(rows * 0.5)));
}

PrintOutcome PrintTransportDocument(DocLayout layout, const DocumentPrintInput& input) {
    PrintOutcome out;
    if (!input.doc) return out;
    plat::NameDocuments(
        input.transportDoc ? plat::DocKind::TransportDoc : plat::DocKind::SanitaryDoc,
        PrintedDocumentNumber(input.numberBox),
        input.doc->rows.rowCount() > 0 ? input.doc->rows(DayField::CustomerName, 1) : QString(),
        Day().DayKey);
    // A failed document is reported once by the printer and thrown away; the
    // layout itself has no message of its own.
    switch (layout) {
    case DocLayout::New:
        printNewLayout(input, false, out);
        break;
    case DocLayout::Allergens:
        printNewLayout(input, true, out);
        break;
    case DocLayout::Old:
        printOldLayout(input, out);
        break;
    }
    return out;
}

TransportValues& Transport() {
    return ProgramState<TransportValues>();
}

void LoadTransportSettings() {
    Transport().BuiltInLetterheadOn = short(plat::GetPrivateProfileInt(
        Vals().SettingsSection, QStringLiteral("FlagIntestazioneInterna"), 0,
        Paths().SettingsFilePath));
}

QString BuiltInFirmName() {
    return QStringLiteral("PRAVON SELVANDRO e C. S.N.C");
}
QString BuiltInApprovalNumber() {
    return QStringLiteral("IT 2917 CE");
}
QString BuiltInAddressLine() {
    return QStringLiteral("Via della Darsena 21 - 47910 Dolvemanto (Orvanta)");
}
