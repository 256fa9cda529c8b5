#pragma once
// A sale line and the numbered documents it is on: how questions and
// notices name a sale, which of its documents are already on paper, which
// numbers a line of the editor's boxes keeps when it is stored (each checked
// for one number, one party before any question), and the notice a sale gets
// when it is stored onto a document already on paper.
// Plain functions over the open day book and the register of issued
// documents; no window is needed.

#include "core/TextTable.h"
#include "editor/EntryRules.h"
#include "store/NumberOwners.h"

#include <QList>
#include <QString>
#include <QStringList>

// The line of the boxes as the day-book row it becomes (box k is field k + 1).
TextRow RowOfBoxes(const EntryBoxes& b);

// How questions and notices name a sale: "riga 0003: Gino Rossi (00101),
// Orata" (the row number, the customer's name and code, the species).
QString SaleName(const TextRow& row);

// A document of the open day on paper, as a sale line is on it: its kind,
// number and party as the register holds them, and how messages name it
// ("DDT 111 di Gino Rossi (00101)").
struct PrintedDocument {
    IssuedKind kind = IssuedKind::TransportDoc;
    qint32 number = 0;
    QString party;
    QString named;
};

// Every document of the open day a row is on that is already on paper: its
// customer's (PrintedCustomerDocumentsOfRow), then its supplier's account
// (PrintedAccountOfRow).
QList<PrintedDocument> PrintedDocumentsOfRowAsIssued(const TextRow& row);

// The customer documents of the open day a row is on that are already on
// paper (the register holds their number as printed on the day for the
// row's customer), named with kind, number and customer: "DDT 111 di Gino
// Rossi (00101)", "fattura 00010 di Gino Rossi (00101)". Consignment
// accounts are the supplier's and are not named here.
QStringList PrintedCustomerDocumentsOfRow(const TextRow& row);

// The supplier's consignment account of the day a row is on, when it is
// already on paper, named with its number and supplier: "conto vendita 59
// di Casadei". The account is the one whose number the row carries when the
// register holds it as printed on the day for the row's supplier; else,
// with automatic account numbers (where an account is all the supplier's
// rows of the day), the supplier's account printed on the day. Empty when
// none is on paper.
QString PrintedAccountOfRow(const TextRow& row);

// The names of PrintedDocumentsOfRowAsIssued.
QStringList PrintedDocumentsOfRow(const TextRow& row);

// The numbers a line of the boxes keeps when it is stored over day-book row
// `row` of `book` (0: added as a new row), each as a claim of its party:
// the consignment-account number when the agent gives it (`accountGiven`:
// typed, or carried on from the line before for the same supplier), and, for
// a row that stays with its customer and its kind (sale or credit note), the
// transport-document and invoice numbers its boxes hold. Numbers the program
// takes from the party's own documents (a moved row, a new row) are not among
// them: they are the party's by construction.
QList<NumberClaim> NumbersKeptByLine(const EntryBoxes& b, const TextTable& book, int row,
                                     bool accountGiven);

// NumbersKeptByLine of the open day, checked over the day (the row the line
// replaces left out: its numbers are the ones the line changes) and the
// register. False, after the one refusal naming both parties, when a number
// is another party's.
bool RefuseLineNumbersOfOtherParties(const EntryBoxes& b, int row, bool accountGiven);

// The notice of a sale stored onto documents already on paper, its
// customer's or its supplier's account (PrintedDocumentsOfRow; `before`:
// the documents the row was on before the change, which are not news;
// empty for a new row): one message naming each document, its kind, number
// and party, and that the paper does not hold the sale until the document
// is printed again. Empty when the row joined no such document.
QString JoinedPrintedDocumentsNotice(const TextRow& stored, const QStringList& before = {});
// The documents of that notice (those of PrintedDocumentsOfRowAsIssued not
// named in `before`), and the notice without the sale's name before it
// (empty for none).
QList<PrintedDocument> JoinedPrintedDocuments(const TextRow& stored,
                                              const QStringList& before = {});
QString JoinedPrintedDocumentsText(const QList<PrintedDocument>& joined);

// "OK per cancellare la voce n. N" followed by the sale and the documents on
// paper it is on.
QString DeleteSaleQuestionText(int position, const TextRow& row);
