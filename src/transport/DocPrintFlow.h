#pragma once
// The print of transport and sanitary documents without the windows: the
// documents chosen (by their key, never by a list position), each composed
// once for paper under the number it goes out with, checked with the
// register of issued documents, recorded with the day file and the counter,
// then printed and marked. Every question comes before anything changes:
// Cancel at any of them leaves the list, the day book in memory, the day
// file, the counter and the register as they were.

#include "store/IssuedDocuments.h"
#include "store/YearLedger.h"
#include "transport/DocComposition.h"
#include "transport/DocLayouts.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// One document of the list as a command carries it: what the ledger counts
// of it (the transport document kind, the number it goes out with, 0 for
// none, its customer's code, else name, and the open day), read once from
// its row of the list with the number text it goes out with.
struct TransportDocument : LedgerDocument {
    QString key;        // DocumentKey: the document in the list and in the window's rows
    int row = 0;        // its row of the list, which keeps its order while a command runs
    QString numberText; // the number text it goes out with, marks and all
    QString name;       // the customer's name, trimmed
    QString code;       // the customer's code, trimmed
};

// Document `row` of the list `documents` (DocListField), going out with
// `numberText` (the listed one unless given).
TransportDocument ListedDocument(const TextTable& documents, int row,
                                 const std::optional<QString>& numberText = std::nullopt);

// The documents of one document window and what is known of their numbers.
class TransportDocs {
public:
    // The window's rows of the day book, as they were when the list was made
    // from them: the list holds the numbers since (a print or a save leaves
    // these rows as read, in their compact form).
    TextTable rows;
    CustomerRowIndex index; // where each document's rows stand in them
    TextTable documents;    // the list: customer, number text, code (DocListField)

    // The list becomes `list`; its numbers count as saved, and as recorded
    // on the disk (with the last number at or above them) when `onDisk`.
    void setDocuments(TextTable list, bool onDisk);
    // The key of document `row` (DocumentKey of its code and name).
    QString keyOf(int row) const;
    // The row of the document with that key; 0 when the list holds none.
    int rowOf(const QString& key) const;
    // Every document's row by its key (rowOf for all of them at once).
    QHash<QString, int> rowsByKey() const;
    // True when the list holds numbers not yet saved into the day book.
    bool numbersUnsaved() const;
    // The rows of `list` (the list itself by default) whose number is not
    // saved as listed.
    QList<int> unsaved(const TextTable* list = nullptr) const;
    // Whether a document, as it goes out, is not on the disk as listed, or
    // its own number would raise its counter (WouldRaise of it alone: the
    // year rule decides).
    bool isUnrecorded(const TransportDocument& document) const;
    // Writes the numbers of the documents `rows` into the day book and saves
    // it with the raised last number as one group (register included), then
    // reads the day back. Nothing to do for no rows. False when the save
    // failed (told): the numbers stay in memory, to be saved.
    bool record(const QList<int>& rows);
    // The same of documents of the list whose rows hold the numbers they
    // go out with.
    bool record(const QList<TransportDocument>& documents);
    // Every number of the list as saved now.
    void rememberSaved();

private:
    QHash<QString, QString> saved_;    // by key: the number text (trimmed) last saved
    QHash<QString, QString> recorded_; // by key: the number text known on the disk
};

// A number typed for a document: refused with a message when its digits do
// not read as one number from 1 up (0, past what a transport document
// number can be, or split by blanks). A text without digits clears the
// number.
bool TypedTransportNumberFits(const QString& typed, bool transportDoc = true);

// One number, one customer, over the whole day book and the register of
// issued documents (RefuseNumbersOfOtherParties), never over the list
// alone: the numbers documents `claimed` of `documents` carry, judged with
// the documents `plan` (the whole change the command applies: a customer it
// renumbers is judged by its new number, not by what its rows carry now).
// Refused with one message naming both documents and their customers;
// true when no number is another customer's.
bool TransportNumbersFree(const TextTable& documents, const QList<int>& claimed,
                          const QList<int>& plan, bool transportDoc = true);

// The list's numbers going from `before` to `after` (the whole list the
// command will save) through TransportNumbersFree: the numbers that change
// are claimed, `after` is the plan.
bool TransportNumbersChangeFree(const TextTable& before, const TextTable& after,
                                bool transportDoc = true);

// Before the list's numbers go from `before` to `after`: first refuses a
// number another customer's document carries in the day or the register
// (TransportNumbersChangeFree); then asks when printed
// documents would change or lose their number (naming them), and with
// askIssued when numbers would be given anew at or below the last one
// issued. True when the change may go ahead; false changes nothing. Every
// question calls the documents sanitary ones unless `transportDoc`.
bool ConfirmTransportNumbersChange(const TextTable& before, const TextTable& after,
                                   const QString& okLine, bool askIssued, bool transportDoc = true);

// What the window's boxes choose for the paper.
struct PaperChoice {
    bool transportDoc = false; // a transport document, else a sanitary one
    bool prices = false;       // "Prezzi (Quorvel)"
    DocLayout layout = DocLayout::Old;
    bool faoZone = false; // the FAO area in place of an "A" zone
    DestinationSource destination = DestinationSource::WindowChoice;
    bool useDefaultAddress = true;
    QString destinationHeading;
    QStringList destinationLines;
};

// One document as it goes to paper: its lines, the texts of the paper, and
// what the register keeps of it. The fingerprint is made of the composition
// whole, never of a layout: the same document printed again in another
// layout asks nothing, a value changed anywhere in it asks. The kind
// printed (transport or sanitary document) is left out of it: the two are
// papers of one delivery under one number, with the same party, goods and
// amounts (the sanitary title and footers are in it whatever the kind).
struct TransportPaper {
    QString key;
    QString numberText; // the number text it is printed under, marks and all
    ComposedDocument doc;
    DocumentPrintInput input; // the paper's texts (ComposePaperTexts)
    DocLayout layout = DocLayout::Old;
    IssuedDocument issued;

    // The input for the layout, pointing at this document's lines.
    DocumentPrintInput printInput() const;
    // What the fingerprint is made of: the party and the paper's texts in
    // order (addressee, date, destination, approval mark and oval, the
    // firm's and the heading lines, the sanitary title and footers, whether
    // prices are shown), and each line's values (packages, weight, the
    // price when shown, description, Latin name, how produced, origin,
    // first landing, details, supplier, allergens).
    // Each text in its part: the destination block is the carrier's when
    // its heading names a carrier.
    DocumentComposition composition() const;
    // The texts of composition() before its lines: with the same lines, two
    // papers have the same fingerprint exactly when these are the same.
    QStringList headingTexts() const;

private:
    DocumentComposition headingOnly() const;
};

// The paper's texts of document `row` of the list under `numberText`
// (ComposePaperTexts: the customer's record, the day, the settings and the
// firm, read from the program's state, so on the program's thread). Nothing,
// and nothing told, when its customer is not in the registry.
std::optional<DocumentPrintInput> TransportPaperTexts(const TransportDocs& docs, int row,
                                                      const QString& numberText,
                                                      const PaperChoice& choice);

// One print command.
struct TransportPrintRequest {
    QStringList keys;                   // the documents chosen, in print order
    bool wholeDay = false;              // documents without a number are asked about
    std::optional<QString> typedNumber; // the number box, for one document chosen
    // The number was typed while the whole-day tick was on: the question
    // says the one document goes out, not the list.
    bool typedOverWholeDay = false;
    int copies = 1; // whole repetitions of the run
    PaperChoice choice;
    // Called before each document goes to the printer (the window shows it).
    std::function<void(const QString& key)> showing;
};

struct TransportPrintResult {
    enum Outcome { Cancelled, Printed, Failed } outcome = Cancelled;
    QStringList printed;           // keys of the documents printed
    ComposedDocument lastDocument; // the lines of the document printed last
    PrintOutcome lastPrint;
    DocLayout layout = DocLayout::Old;
};

// Chooses the documents, takes a typed number (asking), composes each for
// the register's fingerprint, checks them with the register (asking),
// records the numbers with the day file, the counter and the register,
// prints each `copies` times and records the print marks: in the save before
// the paper when there is one (a document the printer then fails gets its
// number back without the mark), else after the paper. Each document is
// composed again for its paper (its lines a batch of documents ahead, its
// texts as it goes) and printed only when that composition has the
// fingerprint registered; one that has not is told and ends the run.
// Nothing is changed before the last question is answered OK. A document the
// list no longer holds prints nothing, and the agent is told.
// Documents whose customer is not in the registry stay off paper, told in
// one message naming them; the others go on.
// A failed print is told, naming the document, and ends the run.
TransportPrintResult PrintTransportDocuments(TransportDocs& docs,
                                             const TransportPrintRequest& request);
