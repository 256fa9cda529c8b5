// The entry chain and the key tables as plain functions: the step forward
// with skipped boxes, the fixed step back, what Enter does in each box with
// the drop-down list shown or not, and the character filter.

#include "editor/EntryChain.h"
#include "editor/EntryRules.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace box;

int next(int from, const QSet<int>& skipped = {}) {
    return NextFieldTarget(from, [&](int k) { return skipped.contains(k); });
}

TEST(EntryChain, ForwardWithNothingSkippedVisitsTheSixteenBoxesInOrder) {
    const int order[] = {Supplier,     CustomerName, CustomerCode, Species,       Zone,
                         Origin,       FishingGear,  Size,         PhysicalState, Processing,
                         Presentation, FirstLanding, Weight,       Price,         Lot,
                         Packages,     Supplier};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        EXPECT_EQ(next(order[i]), order[i + 1]) << "from box " << order[i];
}

TEST(EntryChain, ForwardSkipsTickedBoxes) {
    const QSet<int> traceability = {Species,       Zone,       Origin,       FishingGear, Size,
                                    PhysicalState, Processing, Presentation, FirstLanding};
    struct Case {
        int from;
        QSet<int> skipped;
        int expected;
    } cases[] = {
        {CustomerName, {CustomerCode}, Species},  // Check7
        {Supplier, {CustomerName}, CustomerCode}, // Check6
        {CustomerCode, traceability - QSet<int>{Species}, Species},
        {CustomerCode, traceability, Weight},           // the nine Alt Gr ticks
        {FirstLanding, {Weight, Price, Lot}, Packages}, // Check8, Check9, Check4
        {Lot, {}, Packages},                            // the lot has no candidate left
        {Packages, {Supplier}, CustomerName},           // Check5
        {Packages, {Supplier, CustomerName}, CustomerCode},
        {Packages, {Supplier, CustomerName, CustomerCode}, -1}, // the focus stays
        {Supplier, {CustomerName, CustomerCode}, -1},
        {Zone,
         {Origin, FishingGear, Size, PhysicalState, Processing, Presentation, FirstLanding, Weight,
          Price, Lot},
         Packages},
    };
    for (const Case& c : cases)
        EXPECT_EQ(next(c.from, c.skipped), c.expected) << "from box " << c.from;
}

TEST(EntryChain, BoxesOutsideTheChainDoNotMove) {
    for (int k : {RowNumber, Vat, AccountNumber, AccountDate, AccountReference, AdvanceExpenses,
                  Commission, ControlMark, SpeciesCode, TransportDocNumber, InvoiceNumber,
                  LatinName, Family, CommonName, CommonCode, Fao, MergeCodes, Comment, Allergens}) {
        EXPECT_EQ(next(k), -1) << k;
        EXPECT_EQ(PreviousFieldTarget(k, true), -1) << k;
    }
}

TEST(EntryChain, BackIsAFixedPredecessorWhateverIsSkipped) {
    const std::pair<int, int> back[] = {{Supplier, Packages},
                                        {CustomerName, Supplier},
                                        {CustomerCode, Supplier},
                                        {Zone, Species},
                                        {Origin, Zone},
                                        {FishingGear, Origin},
                                        {Size, FishingGear},
                                        {PhysicalState, Size},
                                        {Processing, PhysicalState},
                                        {Presentation, Processing},
                                        {FirstLanding, Presentation},
                                        {Weight, FirstLanding},
                                        {Price, Weight},
                                        {Lot, Price},
                                        {Packages, Lot}};
    for (const auto& [from, to] : back)
        EXPECT_EQ(PreviousFieldTarget(from, true), to) << "from box " << from;
    // From the species: the customer code when it is enabled, else the name.
    EXPECT_EQ(PreviousFieldTarget(Species, true), CustomerCode);
    EXPECT_EQ(PreviousFieldTarget(Species, false), CustomerName);
}

TEST(EntryChain, EnterTablesWithTheListShownAndHidden) {
    struct Case {
        int k;
        EnterAction shown, hidden;
    } cases[] = {
        {Supplier, EnterAction::SupplierLot, EnterAction::SupplierLot},
        {CustomerName, EnterAction::CodeFromName, EnterAction::CodeFromName},
        {CustomerCode, EnterAction::NameFromCode, EnterAction::NameFromCode},
        {Species, EnterAction::SpeciesFields, EnterAction::StepForward},
        {Zone, EnterAction::HideListStepForward, EnterAction::StepForward},
        {Weight, EnterAction::HideListStepForward, EnterAction::StepForward},
        {Price, EnterAction::HideListStepForward, EnterAction::StepForward},
        {Lot, EnterAction::HideListStepForward, EnterAction::StepForward},
        {FirstLanding, EnterAction::HideListStepForward, EnterAction::StepForward},
        {Size, EnterAction::HideListStepForward, EnterAction::StepForward},
        {Packages, EnterAction::NextIndex, EnterAction::NextIndex},
        {Vat, EnterAction::NextIndex, EnterAction::NextIndex},
        {AccountDate, EnterAction::NextIndex, EnterAction::NextIndex},
        {Allergens, EnterAction::Nothing, EnterAction::Nothing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnterActionFor(c.k, true), c.shown) << "box " << c.k;
        EXPECT_EQ(EnterActionFor(c.k, false), c.hidden) << "box " << c.k;
    }
}

TEST(EntryChain, TheCharacterFilterByBox) {
    using A = TypedCharAction;
    struct Case {
        int k;
        QChar ch;
        QString text;
        A expected;
    } cases[] = {
        {Weight, u'7', "12", A::Accept},
        {Weight, u'.', "12", A::Decimal}, // a separator types the decimal character
        {Weight, u',', "12", A::Decimal},
        // Anything else is kept as typed, for the add to refuse: never
        // turned into another number, and the separator changed before goes
        // back to the one typed, so the box shows what the agent wrote.
        {Weight, u'e', "1", A::AsTyped},  // "1e3"
        {Weight, u' ', "12", A::AsTyped}, // "12 kg"
        {Weight, u'k', "12 ", A::AsTyped},
        {Weight, u',', "1,234", A::AsTyped}, // "1.234,5"
        {Weight, u'.', "12,5", A::AsTyped},
        {Weight, u'-', "", A::AsTyped},
        {Price, u'c', "12", A::Accept},
        {Price, u'C', "12c", A::Accept},  // any number of times
        {Price, u'c', "12,5", A::Accept}, // a price per package keeps its number
        {Price, u',', "0", A::Decimal},
        {Price, u',', "1,5", A::AsTyped},
        {Price, u'e', "1", A::AsTyped},
        {Price, u'-', "12", A::CreditNote},
        {Packages, u'4', "", A::Accept},
        {Packages, u'a', "", A::Refuse},
        {Packages, u',', "", A::Refuse},
        {Packages, u'-', "", A::Refuse},
        {AccountNumber, u'.', "", A::Refuse},
        {AdvanceExpenses, u'x', "3", A::AsTyped},
        {AdvanceExpenses, u'.', "3", A::Decimal},
        {Supplier, u'-', "", A::Accept},
        {Comment, u'x', "", A::Accept},
        {Weight, u'\b', "", A::Accept}, // Backspace, Tab and Enter always pass
        {Packages, u'\r', "", A::Accept},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterTypedChar(c.k, c.ch, c.text, u','), c.expected)
            << "box " << c.k << " char " << int(c.ch.unicode()) << " after "
            << c.text.toStdString();
    // The point system: a comma types the point, once.
    EXPECT_EQ(FilterTypedChar(Weight, u',', "12", u'.'), A::Decimal);
    EXPECT_EQ(FilterTypedChar(Weight, u',', "12.5", u'.'), A::AsTyped);
}

} // namespace
