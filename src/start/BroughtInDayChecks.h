#pragma once
// What a day file about to be brought in from a stick ("Copia da..") is
// looked at for before a byte of it reaches the year folder.
//
// A day numbered on another machine joins the year's ledger as it is: a
// number on its rows past what its kind can be numbered up to would raise
// the year's counter past its maximum and stop that kind's numbering for
// the rest of the year, and a number it gives to one party that another
// party already carries in the year (on paper here, in another day of the
// folder, on the rows the copy replaces) makes two documents of one
// number; so does a number the day gives that another day of the year
// already gives, to whoever it is. The first is refused, the second is named
// so that the agent copies knowing it.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct BroughtInDayCheck {
    // Why the day is not to be copied: its file cannot be read (the file and
    // the cause), is not a whole day file (rows not all of one layout the
    // day book reads, of 20, 21 or 35 fields; a number field that holds no
    // number, bytes that are no text, more rows than a day holds: the day,
    // the file and the first such row), numbers on its rows pass their
    // kind's maximum (the day, then the row, the party and the number of
    // each), or a folder stands where it would go. Empty: it may be copied.
    QString refusal;
    // The file's bytes as checked: the copy writes these, not what the
    // stick holds by the time the agent answers.
    QByteArray bytes;
    // Each number the day gives a party that another party already carries
    // in the year, one line naming both parties and their days:
    // "conto vendita 57 per Cooperativa Pescatori Orvanta (0031), nel giorno
    // 16/12/2026 della chiavetta: è già di Pesca Adriatica S.n.c. (0012),
    // stampato il 16/12/2026".
    QStringList clashes;
    // The day files the check could not read, one line each with the file
    // and the cause: the local day the copy would replace, and the year's
    // other days (whose numbers could not be compared).
    QStringList unreadable;
    // What the copy replaces and with what, when a day stands here already
    // (its file, or the open day's rows): a line for each, with its rows,
    // sales and documents ("Il giorno 12/12/2026 di questo computer, che la
    // copia sostituisce: 9 righe (9 vendite; 3 documenti: 2 conti vendita,
    // 1 DDT)"; an empty file is called empty), then a line naming the
    // local sales and printed documents the stick's file does not carry.
    // Empty when no day stands here or its file cannot be read.
    QStringList replacement;
    // The copy would drop sales or printed documents of the local day.
    bool dropsLocalWork = false;
    // The year's register when it no longer says what was printed and
    // brought in (damaged, or gone where the year had one): named, as the
    // numbers it lost are compared with nothing.
    QStringList registerDamage;
};

// Reads the day file `fromStick` and checks it against the year folder of
// `localDayFile` (the file the copy would write: its year's register of
// issued documents, the year's other day files, and the local day itself,
// whose rows the copy replaces; the open day's rows as they stand in
// memory when it is one of them). Reads only: nothing is written.
BroughtInDayCheck CheckBroughtInDay(const QString& fromStick, const QString& localDayFile);

// The lines of the question that say what the copy replaces (a line each);
// empty when it replaces nothing.
QString BroughtInReplacementText(const BroughtInDayCheck& check);

// The lines a question shows for the clashes (a heading, then one line
// each); empty when there are none.
QString BroughtInClashesText(const QStringList& clashes);
// What the question before the copy names: the files that could not be
// read, then the clashes, each under its heading; empty when nothing.
QString BroughtInQuestionText(const BroughtInDayCheck& check);
