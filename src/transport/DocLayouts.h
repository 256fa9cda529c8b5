#pragma once
// The printed transport and sanitary documents: the new layout (with its
// variant for the one-row window), the layout with allergens and the old
// layout, on the current printer in millimetres, inside the page that the
// sanitary-page settings give (DocSani_*). Each call prints one document as
// one complete print job; copies are whole repetitions by the caller.
//
// A layout draws the composed document (its lines and the paper's texts in
// DocumentPrintInput, made once by ComposePaperTexts) and its own fixed
// captions, nothing else: no setting, firm file or day is read while
// drawing, so every value on the paper is a value the register's
// fingerprint holds. The page geometry (sizes, offsets, font) is the
// settings', as it decides where things go, not what they say.

#include "transport/DocComposition.h"

#include <QString>
#include <QStringList>

#include <vector>

enum class DocLayout { New, Allergens, Old };

// The layout the settings choose: the new layout exactly when
// FlagComponiDDTNuovo is -1, with allergens when FlagAllergeni is not 0.
DocLayout ChooseDocLayout(short newLayout, short printAllergens);

// Where the right-hand block of the new layout takes its lines from.
enum class DestinationSource {
    WindowChoice,     // the whole-day window: its heading box and three lines, or
                      // the customer's delivery address when "Usa indirizzo
                      // Predefinito" is ticked
    CustomerDelivery, // the one-row window: always the delivery address
};

struct DocumentPrintInput {
    const ComposedDocument* doc = nullptr;
    bool transportDoc = false; // TransportDocMode
    bool prices = false;       // "Prezzi (Quorvel)" ticked
    QString numberBox;         // the window's number box, as shown
    DestinationSource destination = DestinationSource::WindowChoice;
    bool useDefaultAddress = true; // "Usa indirizzo Predefinito"
    QString destinationHeading;    // the heading box's text
    QStringList destinationLines;  // the three lines (carrier or destination)

    // What the paper shows, as ComposePaperTexts made it: the layouts print
    // these and their own captions and nothing else, so the register's
    // fingerprint and the paper cannot differ. None depends on the layout:
    // a layout that has no place for a value leaves it off the paper.
    QStringList addressee;          // "Destinatario:", name, street - town, VAT
    QString printedHeading;         // the destination block's heading (new layout)
    QStringList printedDestination; // its three lines
    QString date;
    QString approvalMark;           // beside the title and in the oval
    bool oval = false;              // the approval oval, with the mark in it
    bool builtInLetterhead = false; // the firm's lines in place of the heading lines
    QStringList letterhead;         // the firm's four lines (built-in letterhead, old layout)
    QStringList headingLines;       // the six configured heading lines (new layouts)
    QString sanitaryTitle;          // a sanitary document's title
    QStringList sanitaryFooters;    // its two footer lines

    // Each goods line's texts for `goodsLayout` when MakeGoodsLineTexts made
    // them: that layout prints them as made, without making them again.
    std::vector<QStringList> goodsLines;
    DocLayout goodsLayout = DocLayout::Old;
};

// Fills the paper's texts of `in`: the addressee from the current-customer
// buffers (Current()), the destination block from the window's choice or
// the customer's delivery address, the day's date, and the firm's lines,
// the approval mark and oval and the sanitary title and footers from the
// settings.
void ComposePaperTexts(DocumentPrintInput& in);

// The texts of goods line i (0-based) as the layout prints them: packages,
// weight (with the price when prices are printed), the description, and the
// rows under it (origin, details, supplier, allergens where printed).
QStringList GoodsLineTexts(const DocumentPrintInput& in, DocLayout layout, int i);
// Every goods line's texts for the layout, kept in `in`.
void MakeGoodsLineTexts(DocumentPrintInput& in, DocLayout layout);

// What the layout leaves in the window's menu captions, and whether the
// document reached the printer whole.
struct PrintOutcome {
    QString fontCaption;       // "fonte": the printer's font name, "/", the size
    QString linesPagesCaption; // "r/p": lines "/" pages (old layout only)
    int goodsRowsPerPage = 0;
    int pages = 0;
    // True only when the printer took the whole document (EndDoc succeeded;
    // for the PDF printer: the file is whole on the disk). Otherwise the
    // document was thrown away and `error` gives the reason as the printer
    // said it (for a PDF, the file and the reason); nothing may then be
    // counted as printed.
    bool printed = false;
    QString error;
};

// The page settings (DocSani_*, the oval's centre) as the layouts use them,
// each held inside the page before any arithmetic: height and width
// between kDocPageMin and kDocPageMax mm, the logo offset within the width,
// the centring adjustment within plus or minus the width, the destination
// height leaving kDocPageMin mm of page, the shift from the right within
// half the width, the oval's centre on the page. No setting, however wild,
// can make a layout overflow or print a page of millions of lines.
constexpr int kDocPageMin = 60;
constexpr int kDocPageMax = 500;
struct DocPageSettings {
    int height = 0, width = 0, logoOffset = 0, adjust = 0, destHeight = 0, fromRight = 0;
    int ovalX = 0, ovalY = 0;
};
DocPageSettings ClampedDocPageSettings();

// The printer takes the document font (DocumentFontName); the caption of
// "fonte": the font name the printer then has, "/", DocumentFontSize.
QString DocumentFontCaption();

// The one entry point of every document print. The printer's own failure
// message is held back: the caller reports a failure with the document's
// name (PrintFailureText).
PrintOutcome PrintTransportDocument(DocLayout layout, const DocumentPrintInput& input);

// The message of a failed document print: the kind and number of the
// document and its customer, the printer and the reason (with the file for
// a PDF), and that it is not marked as printed.
QString PrintFailureText(const DocumentPrintInput& input, const PrintOutcome& outcome);

// The document number a layout prints from the number box: trimmed, cut
// before its first "(", 14 underscores when nothing is left.
QString PrintedDocumentNumber(const QString& numberBox);

// The goods table is laid out in rows of 4 mm. A goods line takes a row for
// its description and one for each text under it (origin with "pescato" or
// "allevato", details, supplier, and allergens where the layout prints
// them), and more where a text is too long for its box even at the
// smallest size and runs on. Pages take whole lines.
//
// Goods rows per page of the new layouts and of the old layout, for the
// page settings in force; at least 1.
int NewLayoutGoodsRowsPerPage(bool transportDoc, bool builtInLetterhead);
int OldLayoutGoodsRowsPerPage();

// The first line (0-based) of each page when line k takes rowsOfLine[k]
// rows: a page takes lines while their rows fit, a line taller than a page
// stands alone on its page. At least one page.
std::vector<int> PaginateGoodsLines(const std::vector<int>& rowsOfLine, int rowsPerPage);

// The firm setting that puts the built-in letterhead (the firm's name,
// trade, address and VAT number from the firm-header file, the approval
// mark of the settings) in place of the configured heading lines in the new
// layouts (settings key
// "FlagIntestazioneInterna", -1 on, default off; read when a document
// window opens).
struct TransportValues {
    short BuiltInLetterheadOn = 0;
};
TransportValues& Transport();
void LoadTransportSettings();
