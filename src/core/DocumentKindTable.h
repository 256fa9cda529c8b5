#pragma once
// The kinds of numbered document and the one table that says, for each,
// how the program names and numbers it: the register of issued documents,
// the counter and its line in the last-numbers file, the start form's box,
// the invoice windows, the names printed documents carry, the nouns of
// messages, how the day book writes the number (its letters and digits),
// the highest number it can take and the mark of a document not numbered
// yet. These facts are read from here (mostly through store/DocumentKinds.h).
// What is not a fact of the table is still chosen where it is used: the
// prompts, captions and texts that differ by kind, the invoice windows'
// reference fields, and the bank transaction file's "FAT n. "/"NAC n. ".

#include <QString>

#include <array>
#include <optional>

struct LastNumbers;

// Every numbered document: what the register keeps.
enum class IssuedKind { ConsignmentAccount, TransportDoc, Invoice, CreditNote };

// The counters of the last-numbers file.
enum class NumberCounter { Consignment, TransportDoc, CreditNote, Invoice };

// The documents of the invoice windows.
enum class DocumentKind { Invoice, CreditNote };

struct DocumentKindFacts {
    IssuedKind kind;
    NumberCounter counter;
    // The invoice windows' kind; nothing for accounts and transport documents.
    std::optional<DocumentKind> document;
    // The counter's number among the lines of "_2020_ncv.txt" after its
    // title (0 the first).
    int counterLine;
    // Where the number is held while the program runs.
    qint32 LastNumbers::*held;
    // The start form's last-number box (its order on the form, 0 the first).
    int startBox;
    // The kind's code in the register's file, and in the names of the page
    // files and the operator record where the kind has them.
    QString registerCode;
    // What one document of the kind is called in messages, and the variant
    // numbered with it (a sanitary document is a "documento sanitario"
    // though it takes a transport document's number; a manual account is a
    // "conto vendita" as any other).
    QString noun;
    QString variantNoun;
    // The kind as the names of printed documents show it, and for the
    // variant printed under the same numbers (a manual account, a sanitary
    // document); the same when there is none.
    QString printedName;
    QString printedVariantName;
    // How the day book's rows, the invoice windows' lists and the page
    // files' names write the number: the letters before it and the digits
    // it is padded to (0: as it is).
    QString rowPrefix;
    int rowDigits;
    // The digits messages pad the number to when they name a document of
    // the kind as the agent reads it on paper, and when they name it with
    // its party or owner (0: as it is).
    int shownDigits;
    int namedDigits;
    // The highest number the kind's documents can carry.
    qint32 highest;
    // Whether the noun (and its variant) is feminine, for the words that
    // agree with it: "fattura ... stampata", "DDT ... stampato".
    bool feminine;
    // The number the day book's rows carry for a document not numbered yet
    // (an account's 9999: exactly that number, written by the editor for a
    // new sale); 0 for a kind without one (0 is no number of any kind).
    qint32 notNumbered;
};

// The table, in the register's order of kinds (IssuedKind's order).
const std::array<DocumentKindFacts, 4>& DocumentKindTable();

const DocumentKindFacts& FactsOf(IssuedKind kind);
const DocumentKindFacts& FactsOf(NumberCounter counter);
const DocumentKindFacts& FactsOf(DocumentKind kind);
// The kind of the counter line (0..3) or the start form's box (0..3);
// nothing for any other position.
const DocumentKindFacts* FactsAtCounterLine(int line);
const DocumentKindFacts* FactsAtStartBox(int box);
// The kind whose register code is `code`; nothing for a text that is no
// kind's code.
const DocumentKindFacts* FactsOfRegisterCode(QStringView code,
                                             Qt::CaseSensitivity cs = Qt::CaseSensitive);
