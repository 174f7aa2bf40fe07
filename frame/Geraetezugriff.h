// One exchange with the box at a time.
//
// Every road that talks to the box (buttons, transfers, timer ticks) holds a
// GeraeteZugriff for the whole of its exchanges. The holds nest, so a road that
// calls another road keeps working; a timer tick that finds the box held skips
// its turn instead of putting its requests between another road's requests.
#pragma once

// True while some road holds the box.
bool GeraetBelegt();

class GeraeteZugriff {
  public:
    GeraeteZugriff();
    ~GeraeteZugriff();
    GeraeteZugriff(const GeraeteZugriff&) = delete;
    GeraeteZugriff& operator=(const GeraeteZugriff&) = delete;
};
