// The configuration file *.dmo: 392 bytes, little-endian: a 32-byte text field
// "pwl4 Konfigurations Datei", the int32 version 2, 4 reserved bytes, then the
// 352-byte configuration record. The format part (bytes <-> record) is pure; the
// file part reads and replaces real files. The dialogs live in KonfigPanel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "frame/KonfigDaten.h"

inline constexpr std::size_t kKonfigDateiBytes = 392;
inline constexpr std::size_t kKonfigDateiRecordOffset = 40;
inline constexpr std::int32_t kKonfigDateiVersion = 2;
inline constexpr char kKonfigDateiText[] = "pwl4 Konfigurations Datei";

inline constexpr int kKonfigDateiSpeichernOeffnen = -308261;    // cannot create the file
inline constexpr int kKonfigDateiSpeichernSchreiben = -301262;  // not all bytes written
inline constexpr int kKonfigDateiLadenOeffnen = -308263;        // cannot open the file
inline constexpr int kKonfigDateiLadenLesen = -304264;     // shorter than 392 bytes, or unreadable
inline constexpr int kKonfigDateiLadenKennung = -1021265;  // not a configuration file
inline constexpr int kKonfigDateiLadenVersion = -303266;   // wrong version

using KonfigDateiBytes = std::array<std::uint8_t, kKonfigDateiBytes>;

// Header in a zeroed buffer, then the record.
KonfigDateiBytes KonfigDateiBauen(const KonfigDaten& k);

// Checks the bytes of a file and, only when they pass, stores the record in *out.
// A longer input counts with its first 392 bytes. Results: 0, kKonfigDateiLadenLesen,
// kKonfigDateiLadenKennung, kKonfigDateiLadenVersion.
[[nodiscard]] int KonfigDateiAuswerten(std::span<const std::uint8_t> bytes, KonfigDaten* out);

// Replaces the file whole (util::WriteFileAtomically); on failure the old file stays
// as it was. Results: 0, kKonfigDateiSpeichernOeffnen (a folder, FIFO or
// write-protected file at the path, or no folder to write in) and
// kKonfigDateiSpeichernSchreiben (the writing itself failed).
[[nodiscard]] int KonfigDateiSchreiben(const std::string& pfad, const KonfigDaten& k);

// Reads and checks a file; *out changes only on 0. Results: 0, kKonfigDateiLadenOeffnen
// (also for a folder, FIFO or device at the path, which is never waited on) and those
// of KonfigDateiAuswerten.
[[nodiscard]] int KonfigDateiLesen(const std::string& pfad, KonfigDaten* out);
