#pragma once
// Sorting the day book in place. The day book has one order, shared by every
// window: the editor's sort commands and every document and statistics
// window reorder it by the columns they need, the day list shows the new
// order and the next save writes it.
//
// Keys are the key columns' texts joined by " - ", compared in the
// case-insensitive text order; rows with equal keys keep their previous
// order. Only SortDayBook by column 8 keys the price as a number written
// "00000.000". No routine marks the day book as changed. Every routine
// leaves WorkTable holding one empty row of 35 fields. Refreshing makes every
// existing line of the day list (ListaVoci) show its row in the new order
// and adds none; without it the lines keep showing what they showed.

#include "core/TextTable.h"

#include <QString>

#include <functional>

// The column of the latest day-book sort (the first key of a several-key
// sort; 1 after RenumberDayBook).
short& SortField();

// Reorders by one column; afterwards the day list and its window are made
// visible and pending window events run, whatever `refresh` says.
void SortDayBook(int column, bool refresh);
// A copy of the day book in the order SortDayBook(column) gives it; the day
// book, its list and the working copy stay as they are (a window that
// needs the rows in an order of its own sorts this copy, not the day).
TextTable DayBookSortedBy(int column);
void SortDayBook2Keys(int key1, int key2, bool refresh);
void SortDayBook3Keys(int key1, int key2, int key3, bool refresh);
void SortDayBook5Keys(int key1, int key2, int key3, int key4, int key5, bool refresh);

// Puts the rows in the order of their row numbers (field 1, as text; equal
// numbers keep their order) and writes each row's position in field 1 as
// four digits ("0001", "0002", ...).
void RenumberDayBook(bool refresh);

// The price key of column 8: the price (read with the system's decimal
// character) written "00000.000", a minus sign in front of a negative one;
// a text that is not a number comes back unchanged.
QString PriceSortKey(const QString& price);
