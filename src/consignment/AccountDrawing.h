#pragma once
// Drawing helpers shared by every printed consignment account (the automatic
// and the manual window's layouts): number texts of the columns and
// captions, the letterheads, the addressee and heading blocks, the page
// geometry of the ruled tables and the totals column.
//
// Positions are millimetres on the current printer (plat::CurrentPrinter)
// as InitPrinterPage prepares it; S and T are the settings' side and top
// offsets, which callers pass in.

#include <QList>
#include <QString>

struct AccountPaper;

// A computed millimetre value made whole: nearest, halves to even.
int WholeMm(double value);

// A VAT rate inside a caption: its shortest decimal text with the system's
// decimal character (22 gives "22", 4.5 gives "4,5").
QString RateText(double rate);
// A VAT rate in its column: at least two digits, a fraction with the system's
// decimal character (4 gives "04", 22 "22", 4.5 "04,5").
QString RateColumnText(double rate);
// A description with only its first letter in capitals; a leading FAO code
// of three capitals stays as it is ("SQR CALAMARO" gives "SQR Calamaro").
QString SentenceCaseDescription(const QString& description);
// A running line number: "000 " (7 gives "007 ").
QString LineNumberText(double number);
// "Commissioni (" + percentage "#.00" + "%)".
QString CommissionCaption(double percent);
// "Kg. Totali = " + weight "#0.00".
QString TotalWeightText(double kg);

// True for the reference a credit-note row keeps in the account's reference
// field ("Rif.Fat. 9 - 12/12/2026", "R.Fat. ..."): the invoice it corrects,
// never the supplier's delivery note.
bool IsCreditNoteReference(const QString& reference);
// The supplier's delivery note an account prints: the reference, or nothing
// when it is a credit note's invoice reference.
QString DeliveryNoteText(const QString& reference);

// The font in force: size and bold (the font name stays).
void SetPrintFont(double size, bool bold);
// Prints the text at (x, y) in the font in force; with a width, a text wider
// than it is printed smaller (then on a further line), never cut.
void PrintAt(double x, double y, const QString& text, double width = 0);

// The page geometry of a layout whose ruled table starts at `tableTop`
// (T + 45 or T + 85): the table's height H = whole(Hp - 55 - tableTop - 10)
// and the lines per page whole((H - 5) / 5) - 2, at least 1 so that a short
// page still prints every line, one page each.
struct TableGeometry {
    int height = 0;
    int linesPerPage = 1;
};
TableGeometry TableGeometryFor(double printableHeight, double tableTop);
// Pages for `lines` lines at `perPage` a page.
int PageCountFor(int lines, int perPage);

// True when the firm's first header line holds "Sebrolant" (any case): the
// layouts then print the firm's built-in letterhead, made of the firm's own
// header (FirmLetterheadTexts): name, trade, market, office telephone, tax
// and VAT number.
bool UsesBuiltInLetterhead();
// The letterhead of the letterhead, numbered and cases layouts, at (S, T):
// the built-in one or the five configured lines. The manual accounts place
// the built-in letterhead 5 mm higher (its name at T - 5) and write its
// telephone "Telefono: uff."; the automatic ones "Telefoni: uff.". The font
// size it leaves is 8 after the built-in letterhead and 9 after the
// configured one. A line wider than `width` (the room left of the addressee)
// is printed smaller or on two lines, never cut.
// The firm's texts come from the account's paper.
void PrintAccountLetterhead(const AccountPaper& paper, double S, double T,
                            bool manualAccount = false, double width = 88);

// The addressee on the right of the numbered and cases layouts: "Spett.le
// Ditta" at (S+122, T+54), the names in bold (the second one only when it has
// two characters or more), then street and town, 5 mm apart; from the
// account's paper.
void PrintAddresseeRight(const AccountPaper& paper, double S, double T);
// The account heading of the numbered and cases layouts: the number in a box,
// the page in a box beside it, and the transport-document reference.
void PrintAccountHeadingBoxes(double S, double T, const QString& accountNumber, int page, int pages,
                              const QString& transportDocRef);

// One line of a totals column: the caption at (captionX, y) and the amount
// (FormatThousands2) right-aligned to end at amountEnd, in the bold state
// given; lines not shown are skipped and leave their place empty.
struct TotalsLine {
    double y = 0;
    bool bold = false;
    QString caption;
    double amount = 0;
    bool shown = true;
    double amountEnd = 0; // 0: the column's end
};
void PrintTotalsColumn(const QList<TotalsLine>& lines, double captionX, double amountEnd,
                       double amountWidth);

// A text printed at (x, y) in bold 10 points when `shown` (the total weight
// and the legal note lines beside the totals).
struct SideNote {
    double x = 0, y = 0;
    QString text;
    bool shown = true;
};
void PrintSideNotes(const QList<SideNote>& notes);

// The legal note lines of the "Nota DDLL 331/93" option.
QString LegalNoteLine1();
QString LegalNoteLine2();
// The footnote of the expenses-percentage setting.
QString ExpensesFootnote();
