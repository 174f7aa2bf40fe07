// The undo ring both editors keep: ten snapshots of one point array, with the counts of
// undo and redo steps and the slot the next snapshot fills. The curve window keeps one
// ring per curve, the characteristic window one for its characteristic.
//
// The ring is told what it works on in every call, and keeps no other state:
//   - the edited points (`Punktfeld`: the count and the array of a KurvenDaten or a
//     KennlinienDaten record),
//   - the editor's changed flag (set by every snapshot, never by undo or redo),
//   - the undo and redo menu items with the toolbar buttons bound to them
//     (`RueckgaengigBedienung`), dimmed while their step count is 0. A menu bar or
//     toolbar handle of 0 or less is left alone (a ring without a window).
//
//   RueckgaengigRing ring;
//   RueckgaengigBedienung bedienung{bar, toolbar, MEIN_RUECKGAENGIG, MEIN_WIEDERHERST};
//   RingSichern(ring, {daten.anzahl, daten.punkte}, geaendert, bedienung);  // before an edit
//   RingRueckgaengig(ring, {daten.anzahl, daten.punkte}, bedienung);        // Ctrl+Z
//   RingWiederherstellen(ring, {daten.anzahl, daten.punkte}, bedienung);    // Ctrl+Y
//   RingDimmen(ring, bedienung);  // after the editor switched to another ring
//
// Invariants: the newest snapshot lies in the slot before `ringIndex` (9 before 0);
// undo steps + redo steps <= 10; each slot owns its own array of at least `anzahl`
// points. Only these functions change the counters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "curves/KurvenPunkt.h"
#include "platform/util/allocation.h"

inline constexpr int kRingSlots = 10;

struct RueckgaengigSlot {
    std::int32_t anzahl = 0;
    util::SeamVector<KurvenPunkt> punkte;
};

struct RueckgaengigRing {
    std::array<RueckgaengigSlot, kRingSlots> slots;
    std::int8_t rueckgaengigAnzahl = 0;      // undo steps, 0..10
    std::int8_t wiederherstellenAnzahl = 0;  // redo steps, 0..10
    std::int8_t ringIndex = 0;               // the slot the next snapshot fills, 0..9
};

// The edited points: `anzahl` counts, the array holds at least that many.
struct Punktfeld {
    std::int32_t& anzahl;
    util::SeamVector<KurvenPunkt>& punkte;
};

// The undo and redo menu items of `menuBar`, each with its button on `toolbar`.
struct RueckgaengigBedienung {
    int menuBar = 0;
    int toolbar = 0;
    int rueckgaengig = 0;
    int wiederherstellen = 0;
};

// The snapshot before an edit: sets `geaendert`, copies the points into the next slot,
// one more undo step (at most 10), no redo step; undims undo, dims redo. When the
// slot's array cannot be had: "Fehler" / "Speicherreservierung fehlgeschlagen", the
// counters stay, `geaendert` is set all the same, and the caller's edit goes ahead.
void RingSichern(RueckgaengigRing& ring, Punktfeld daten, char& geaendert,
                 const RueckgaengigBedienung& bedienung);
// With an undo step: the points and the newest snapshot change places, one step moves
// from undo to redo. The arrays are exchanged, not copied, so nothing is allocated and
// nothing can fail. Without a step: nothing.
void RingRueckgaengig(RueckgaengigRing& ring, Punktfeld daten,
                      const RueckgaengigBedienung& bedienung);
// With a redo step: the points and the slot at the ring index change places, one step
// moves from redo to undo. Without a step: nothing.
void RingWiederherstellen(RueckgaengigRing& ring, Punktfeld daten,
                          const RueckgaengigBedienung& bedienung);
// Undo dimmed while the ring has no undo step, redo likewise; each menu item together
// with its toolbar button.
void RingDimmen(const RueckgaengigRing& ring, const RueckgaengigBedienung& bedienung);
// The counters back to 0 (the slots stay as they are). Plain data, so the models
// that hold rings call it without a window.
inline void RingZuruecksetzen(RueckgaengigRing& ring) {
    ring.rueckgaengigAnzahl = 0;
    ring.wiederherstellenAnzahl = 0;
    ring.ringIndex = 0;
}
// Bytes the slots' arrays hold (their capacity).
inline std::size_t RingBytes(const RueckgaengigRing& ring) {
    std::size_t bytes = 0;
    for (const RueckgaengigSlot& slot : ring.slots) {
        bytes += slot.punkte.capacity() * sizeof(KurvenPunkt);
    }
    return bytes;
}
