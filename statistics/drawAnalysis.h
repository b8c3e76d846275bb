#pragma once
// The per-draw analysis: one past draw described by its sums, its even numbers, how
// long its numbers, pairs and triplets had been absent, and its groups of eight and ten.
#include <cstdint>
#include <string>
#include <vector>

namespace qv::modStats {

// Draws elapsed before draw drawIndex since the set (a; a, b; or a, b, c, with 0 for
// the unused places) last came out among a draw's seven numbers; drawIndex - 1 when
// it never did.
std::int32_t nTirSinceComb(std::int32_t drawIndex, std::int16_t a, std::int16_t b, std::int16_t c);

// Replaces values and labels (1-based, element 0 unused) by the rows of the kinds
// 1..8 listed in kinds[1..nKinds]; rowCount gets the number of rows. With no row the
// lists keep their content and rowCount is 0.
void analyseTir(std::int32_t drawIndex, std::vector<std::int32_t>& values, std::vector<std::string>& labels,
                std::int32_t& rowCount, const std::vector<std::int32_t>& kinds, std::int32_t nKinds);

// The labels of the sums (kinds 1 and 2), the longest labels an analysis writes: a
// window sizes its list of labels by them.
inline constexpr const char* kSumWithoutComplLabel = "Somme des numéros de la combinaison sans complémentaire";
inline constexpr const char* kSumWithComplLabel = "Somme des numéros de la combinaison avec complémentaire";

}  // namespace qv::modStats
