#pragma once
// The excluded-customers list: customer codes whose sale lines the day-book
// editor refuses, kept in "_Esclusi.txt" (Paths().ExcludedFilePath), one
// entry per line. An entry "_r_" followed by a code marks a reinstated
// customer: kept in the list, no longer excluded.
//
// In memory: Data().ExcludedCodes (positions from 1; position 0 unused) and
// ExcludedCodesCopy() of the same length, which the per-customer statistics
// read: after a load the same texts, after a store from the window the codes
// without their "_r_".

#include <QString>
#include <QStringList>

class TextTable;

// The copy of the list the statistics read (position 0 unused).
QStringList& ExcludedCodesCopy();

// Reads the file into both lists. A missing or empty file gives the single
// entry "99999".
void LoadExcludedList();

// Rewrites the file (atomically) with the entries of Data().ExcludedCodes
// from position 1 on. False, after a warning naming the file, when it cannot
// be written; the old file then stays.
bool SaveExcludedList();

// 999 when the code equals an entry of the list (whole texts, case ignored),
// else 0. Every entry is compared; an empty entry never matches, nor does a
// reinstated one ("_r_" and the code). The program's wiring installs it as
// the day-book editor's check (EntryRuleHooks, editor/EntryRules.h).
int CheckExcludedCode(const QString& code);
// The same over any list (positions from 1; position 0 unused).
int CheckExcludedCode(const QStringList& codes, const QString& code);

// The rule of an excluded customer the invoice windows follow (they leave
// the customer's sales out, or list only those): a customer is
// excluded when its code, trimmed, is on the excluded-codes list
// (CheckExcludedCode: whole text, case ignored, reinstated entries never
// match) or when the first customer of the registry with that code (field 1
// trimmed, case ignored) is flagged "ESCLUSO" (field 7 trimmed, case
// ignored). An unknown code is excluded only by the list.
bool IsCustomerExcluded(const TextTable& customers, const QStringList& excludedCodes,
                        const QString& code);

// The same rule as the day-book editor asks it (its excludedCodeCheck): 999
// when the code is on the excluded-codes list (the line is refused), 1 when
// only the customer's own record is flagged "ESCLUSO" (the line is stored
// and the agent told, since the invoice windows leave it out of the usual
// run), 0 when the customer is not excluded.
int ExcludedCustomerCheck(const QString& code);

// A code of 1 to 4 characters with zeros in front up to five ("123" gives
// "00123"); five characters unchanged; any other length gives "".
QString PadCode5(const QString& code);

// The code "Aggiungi" adds for a typed text: the text trimmed; nothing ("")
// when it is not a number; a code of 1 to 4 characters padded to five with
// zeros in front; a longer one as it is.
QString TypedExcludedCode(const QString& typed);

// "Marca": "_r_" at the start (case ignored) is taken off, otherwise put on.
QString ToggleReinstated(const QString& entry);

// Stores the window's lines (in their order) as the list: both lists take
// them (the copy without a leading "_r_") and the file is rewritten. An empty
// window list stores an empty file, and the in-memory list becomes the single
// placeholder "Esclusi", which matches no customer. False when the file
// cannot be written (after the warning).
bool StoreExcludedList(const QStringList& lines);

// The codes of a pasted text, first layout: codes separated by line breaks
// (CR LF, CR or LF), TABs or two blanks in a row. Each piece is trimmed; a
// number is passed through PadCode5; other pieces, and numbers too long for a
// code (PadCode5 gives ""), are dropped. The text after the last separator
// counts as a piece too.
QStringList PastedCodesByLines(const QString& text);
// The text as the paste shows it for a look: every TAB a CR and every two
// blanks two CRs.
QString PastedTextPreview(const QString& text);
// Second layout: one customer per line, the code first and a blank after it;
// the rest of each line is dropped. Pieces as in the first layout.
QStringList PastedCodesFirstWord(const QString& text);

// The help texts of the window's "Aiuto" menu.
QString ExcludedManualHelpText();
QString ExcludedAutomaticHelpText();
