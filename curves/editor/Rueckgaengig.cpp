/*
 * Keeps an undo/redo ring of kRingSlots snapshots of an editor's points. ringIndex is the slot the
 * next snapshot goes to. rueckgaengigAnzahl counts the slots behind it that can be undone, and
 * wiederherstellenAnzahl counts those from it on that can be redone. Undo and redo swap the
 * current points with a slot instead of copying them, so that slot then holds the state for the
 * opposite direction. Each change to the counts also dims or undims the menu item and tool of each
 * direction.
 */
#include "curves/editor/Rueckgaengig.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "curves/editor/Werkzeugleiste.h"
#include "platform/ui/ui.h"

namespace {

// The counts are capped at the number of slots, so the oldest snapshot is overwritten once the
// ring is full.
constexpr std::int8_t kMaxSchritte = kRingSlots;

std::int8_t Plus(std::int8_t n) {
    return static_cast<std::int8_t>(std::min<int>(n + 1, kMaxSchritte));
}

std::int8_t Naechster(std::int8_t index) {
    return static_cast<std::int8_t>((index + 1) % kRingSlots);
}

std::int8_t Voriger(std::int8_t index) {
    // Index 0 wraps to the last slot.
    return static_cast<std::int8_t>(index == 0 ? kRingSlots - 1 : index - 1);
}

void Dimmen(const RueckgaengigBedienung& b, int menuepunkt, bool dimmen) {
    MenuepunktMitWerkzeugDimmen(b.toolbar, b.menuBar, menuepunkt, dimmen ? 1 : 0);
}

// Curve and slot change places: two array swaps, no allocation.
void Tauschen(Punktfeld daten, RueckgaengigSlot& slot) {
    // After the swap the slot holds what the points held before, so the same slot serves the way
    // back.
    daten.punkte.swap(slot.punkte);
    std::swap(daten.anzahl, slot.anzahl);
}

}  // namespace

void RingSichern(RueckgaengigRing& ring, Punktfeld daten, char& geaendert,
                 const RueckgaengigBedienung& bedienung) {
    // The change flag is set first, so even a snapshot that fails to allocate leaves the data
    // marked as changed.
    geaendert = 1;
    RueckgaengigSlot& slot = ring.slots[static_cast<std::size_t>(ring.ringIndex)];
    const auto n = static_cast<std::size_t>(std::max(daten.anzahl, 0));
    const auto anfang = daten.punkte.begin();
    // A negative count copies nothing; the copy never runs past the array, whatever anzahl says.
    const auto ende = anfang + static_cast<std::ptrdiff_t>(std::min(n, daten.punkte.size()));
    if (slot.punkte.capacity() == n) {
        slot.punkte.assign(anfang, ende);  // fits: no allocation
    } else {
        // A new array of exactly the snapshot's size, so the ring holds no more than
        // its ten snapshots; the old one goes only once the new one exists.
        try {
            util::SeamVector<KurvenPunkt>(anfang, ende).swap(slot.punkte);
        } catch (const std::bad_alloc&) {
            ui::MessagePopup("Fehler", "Speicherreservierung fehlgeschlagen");
            // On failure the slot keeps its old array and neither the counts nor the index move.
            return;
        } catch (const std::length_error&) {
            ui::MessagePopup("Fehler", "Speicherreservierung fehlgeschlagen");
            return;
        }
    }
    // The slot's count is taken from what was actually copied, not from daten.anzahl.
    slot.anzahl = static_cast<std::int32_t>(slot.punkte.size());
    ring.rueckgaengigAnzahl = Plus(ring.rueckgaengigAnzahl);
    ring.ringIndex = Naechster(ring.ringIndex);
    // A new snapshot discards everything that could still be redone.
    ring.wiederherstellenAnzahl = 0;
    Dimmen(bedienung, bedienung.rueckgaengig, false);
    Dimmen(bedienung, bedienung.wiederherstellen, true);
}

void RingRueckgaengig(RueckgaengigRing& ring, Punktfeld daten,
                      const RueckgaengigBedienung& bedienung) {
    if (ring.rueckgaengigAnzahl <= 0) {
        return;
    }
    // Index 3 swaps with slot 2 and becomes 2; a redo then swaps slot 2 again and moves the index
    // back to 3.
    const std::int8_t j = Voriger(ring.ringIndex);
    Tauschen(daten, ring.slots[static_cast<std::size_t>(j)]);
    ring.ringIndex = j;
    --ring.rueckgaengigAnzahl;
    ring.wiederherstellenAnzahl = Plus(ring.wiederherstellenAnzahl);
    if (ring.rueckgaengigAnzahl == 0) {
        Dimmen(bedienung, bedienung.rueckgaengig, true);
    }
    Dimmen(bedienung, bedienung.wiederherstellen, false);
}

void RingWiederherstellen(RueckgaengigRing& ring, Punktfeld daten,
                          const RueckgaengigBedienung& bedienung) {
    if (ring.wiederherstellenAnzahl <= 0) {
        return;
    }
    const std::int8_t j = ring.ringIndex;
    Tauschen(daten, ring.slots[static_cast<std::size_t>(j)]);
    ring.ringIndex = Naechster(j);
    --ring.wiederherstellenAnzahl;
    ring.rueckgaengigAnzahl = Plus(ring.rueckgaengigAnzahl);
    if (ring.wiederherstellenAnzahl == 0) {
        Dimmen(bedienung, bedienung.wiederherstellen, true);
    }
    Dimmen(bedienung, bedienung.rueckgaengig, false);
}

void RingDimmen(const RueckgaengigRing& ring, const RueckgaengigBedienung& bedienung) {
    // Sets both items from the counts alone, e.g. after a load or when the window opens.
    Dimmen(bedienung, bedienung.rueckgaengig, ring.rueckgaengigAnzahl < 1);
    Dimmen(bedienung, bedienung.wiederherstellen, ring.wiederherstellenAnzahl < 1);
}
