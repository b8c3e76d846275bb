// find_builtin_grids.cpp
//
// Offline helper that searches the grids of the built-in reduced systems
// "3 numéros gagnants si 6 sur 18 en 18 grilles" (reducedGames 5),
// "3 numéros gagnants si 6 sur 27 en 91 grilles" (reducedGames 6),
// "90% de chance d'avoir 3 numéros gagnants en 90 grilles" (reducedGames 8) and
// "3 numéros gagnants garantis en 168 grilles" (reducedGames 9).
//
// It is run by hand, never as part of the build:
//   g++ -std=c++20 -O3 -march=native -pthread find_builtin_grids.cpp -o find_builtin_grids
//   ./find_builtin_grids search SYSTEM SECONDS [SEED] [THREADS] [STARTFILE]
//   ./find_builtin_grids verify SYSTEM FILE
//
// A grid "holds 3 of" a draw when they share at least three numbers.  The
// search keeps, for every draw, the number of grids holding it.  The listed
// grids of a system are never touched.  Two kinds of steps, both annealed
// (a worse state is kept with probability exp(-loss / temperature); the
// temperature falls along cycles, and every other cycle restarts from the
// best state found by any thread):
//  - systems 5, 6, 8 and 9 (draws are 6-subsets): a free grid is taken out and
//    rebuilt by steepest single-number swaps so that it holds as many as
//    possible of the draws left uncovered (explicit list, 64-bit masks);
//  - system "9q" (draws are 4-subsets of the 27 numbers of the listed grids of
//    system 9): single-number swaps, mostly aimed at a random uncovered draw,
//    with the change of the uncovered count computed exactly.
//
// System 9 is built in two parts: the 22 numbers that no listed grid uses
// carry the Witt design S(3,6,22) (77 grids, every triple of the 22 exactly
// once, taken from the octads of the extended binary Golay code), so that every
// draw with at least 3 of those 22 numbers is held; a draw with at most 2 of
// them has at least 4 of the other 27, so the remaining 91 grids (12 listed +
// 79) are searched so that as many 4-subsets of the 27 as possible hold 3 of
// some grid ("9q").  Each 4-subset left uncovered leaves exactly the 231 draws
// made of it and a pair of the 22 uncovered.
//
//   ./find_builtin_grids search 9q SECONDS SEED THREADS > part27.txt
//   ./find_builtin_grids witt > witt.txt
//   cat part27.txt witt.txt > grids9.txt; ./find_builtin_grids verify 9 grids9.txt
//   (then sort the 156 non-listed grids)
// Environment: DUMP=file rewrites the best grids on each improvement,
// CYCLE=seconds and TEMP0=temperature override the annealing schedule.
//
// Output: one line per grid, "01 / 02 / 03 / 04 / 05 / 06", the listed grids
// first, then the others in ascending (lexicographic) order.

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using u64 = std::uint64_t;
using Grid = u64;  // bit i set <=> number i+1 in the grid

static u64 binom[64][8];

static void initBinom() {
    for (int n = 0; n < 64; ++n) {
        binom[n][0] = 1;
        for (int k = 1; k < 8; ++k) binom[n][k] = n == 0 ? 0 : binom[n - 1][k - 1] + binom[n - 1][k];
    }
}

static inline int popc(u64 x) { return __builtin_popcountll(x); }

// ---------------------------------------------------------------------------
// Problem description


static Grid gridOf(std::initializer_list<int> nums) {
    Grid g = 0;
    for (int x : nums) g |= 1ULL << (x - 1);
    return g;
}

static std::string gridText(Grid g) {
    std::string s;
    char buf[8];
    for (int i = 0; i < 64; ++i)
        if (g >> i & 1) {
            if (!s.empty()) s += " / ";
            std::snprintf(buf, sizeof buf, "%02d", i + 1);
            s += buf;
        }
    return s;
}

static bool lexLess(Grid a, Grid b) {
    // compare the ascending lists of numbers
    while (a && b) {
        int x = __builtin_ctzll(a), y = __builtin_ctzll(b);
        if (x != y) return x < y;
        a &= a - 1;
        b &= b - 1;
    }
    return false;
}

struct Problem {
    std::string name;
    int n = 0;            // numbers in play (1..n)
    int p = 6;            // size of a draw
    int nGrids = 0;       // total grid count
    std::vector<Grid> listed;  // fixed grids, kept first and unchanged
    long long target = 0;      // accepted number of uncovered draws
    long long stopAt = 0;      // the search stops there (or at the time limit)
    double temp0 = 1;          // annealing: start temperature of a cycle (in draws)
    double cycleSeconds = 20;  // annealing: cycle length
    // free grids must sort after the last listed grid, so that the whole list
    // is in ascending order
    bool keepAfterListed = false;
    bool allowed(Grid g) const { return !keepAfterListed || listed.empty() || lexLess(listed.back(), g); }
};

// ---------------------------------------------------------------------------
// Witt design S(3,6,22): the octads of the extended binary Golay code that
// contain two given coordinates, with those two coordinates removed.

static std::vector<Grid> wittDesign22() {
    const u64 gen = (1ULL << 0) | (1ULL << 2) | (1ULL << 4) | (1ULL << 5) | (1ULL << 6) | (1ULL << 10) |
                    (1ULL << 11);
    std::vector<Grid> blocks;
    for (u64 m = 0; m < 4096; ++m) {
        u64 c = 0;
        for (int i = 0; i < 12; ++i)
            if (m >> i & 1) c ^= gen << i;
        if (popc(c) & 1) c |= 1ULL << 23;  // parity extension
        if (popc(c) == 8 && (c >> 22 & 1) && (c >> 23 & 1)) blocks.push_back(c & ((1ULL << 22) - 1));
    }
    return blocks;
}

// ---------------------------------------------------------------------------
// Coverage state

struct Cover {
    const Problem* pb = nullptr;
    int n = 0, p = 6;
    u64 nDraws = 0;
    u64 all = 0;                   // mask of the numbers in play
    std::vector<std::uint8_t> cnt; // grids holding each draw (colex rank)
    long long uncovered = 0;

    void init(const Problem& prob) {
        pb = &prob;
        n = prob.n;
        p = prob.p;
        nDraws = binom[n][p];
        all = n == 64 ? ~0ULL : (1ULL << n) - 1;
        cnt.assign(nDraws, 0);
        uncovered = (long long)nDraws;
    }

    // Calls f(rank, mask) for every draw sharing at least 3 numbers with g.
    template <class F>
    void forHeld(Grid g, F&& f) const {
        int ge[6];
        {
            int k = 0;
            for (u64 x = g; x; x &= x - 1) ge[k++] = __builtin_ctzll(x);
        }
        int comp[64], nc = 0;
        for (u64 x = all & ~g; x; x &= x - 1) comp[nc++] = __builtin_ctzll(x);
        for (int s = 0; s < 64; ++s) {
            int k = popc((u64)s);
            if (k < 3 || k > p) continue;
            int m = p - k;
            int se[6], ns = 0;
            u64 smask = 0;
            for (int i = 0; i < 6; ++i)
                if (s >> i & 1) se[ns++] = ge[i], smask |= 1ULL << ge[i];
            auto emit = [&](const int* t, int nt, u64 tmask) {
                // merge se (ns) and t (nt), both ascending
                int i = 0, j = 0, pos = 0;
                u64 r = 0;
                while (i < ns || j < nt) {
                    int v;
                    if (j >= nt || (i < ns && se[i] < t[j])) v = se[i++];
                    else v = t[j++];
                    r += binom[v][pos + 1];
                    ++pos;
                }
                f(r, smask | tmask);
            };
            if (m == 0) {
                emit(nullptr, 0, 0);
            } else if (m == 1) {
                for (int a = 0; a < nc; ++a) {
                    int t[1] = {comp[a]};
                    emit(t, 1, 1ULL << comp[a]);
                }
            } else if (m == 2) {
                for (int a = 0; a < nc; ++a)
                    for (int b = a + 1; b < nc; ++b) {
                        int t[2] = {comp[a], comp[b]};
                        emit(t, 2, (1ULL << comp[a]) | (1ULL << comp[b]));
                    }
            } else if (m == 3) {
                for (int a = 0; a < nc; ++a)
                    for (int b = a + 1; b < nc; ++b) {
                        u64 mab = (1ULL << comp[a]) | (1ULL << comp[b]);
                        for (int c = b + 1; c < nc; ++c) {
                            int t[3] = {comp[a], comp[b], comp[c]};
                            emit(t, 3, mab | (1ULL << comp[c]));
                        }
                    }
            }
        }
    }

    void add(Grid g) {
        forHeld(g, [&](u64 r, u64) {
            if (cnt[r]++ == 0) --uncovered;
        });
    }
    // Removes g; appends the draws left uncovered to out (if given).
    void remove(Grid g, std::vector<u64>* out) {
        forHeld(g, [&](u64 r, u64 mask) {
            if (--cnt[r] == 0) {
                ++uncovered;
                if (out) out->push_back(mask);
            }
        });
    }
    void collectUncovered(std::vector<u64>& out) const {
        out.clear();
        // enumerate all p-subsets in colex order with their masks
        std::vector<int> c(p);
        for (int i = 0; i < p; ++i) c[i] = i;
        u64 r = 0;
        while (true) {
            if (cnt[r] == 0) {
                u64 m = 0;
                for (int i = 0; i < p; ++i) m |= 1ULL << c[i];
                out.push_back(m);
            }
            ++r;
            int i = 0;
            while (i < p - 1 && c[i] + 1 == c[i + 1]) {
                c[i] = i;
                ++i;
            }
            if (i == p - 1 && c[i] + 1 == n) break;
            ++c[i];
        }
    }
};

// Number of draws of w held by g.
static long long heldCount(const std::vector<u64>& w, Grid g) {
    long long h = 0;
    for (u64 x : w) h += popc(x & g) >= 3;
    return h;
}

// Best single swap (remove a number of g, put in another) for the draw list w.
// Returns the resulting held count and the swap through a/b (bit indices).
struct SwapResult {
    long long held;
    int a, b;
};

static SwapResult bestSwap(const std::vector<u64>& w, Grid g, u64 all, std::mt19937_64& rng, long long* curHeld) {
    // gain(a,b) = H - (A3[a] - A3B[a][b]) + (B2[b] - A2B[a][b])
    long long H = 0;
    long long A3[64] = {0}, B2[64] = {0};
    static thread_local std::vector<long long> A3B, A2B;
    A3B.assign(64 * 64, 0);
    A2B.assign(64 * 64, 0);
    for (u64 x : w) {
        u64 in = x & g;
        int c = popc(in);
        if (c >= 3) {
            ++H;
            if (c == 3) {
                u64 out = x & ~g;
                for (u64 ia = in; ia; ia &= ia - 1) {
                    int a = __builtin_ctzll(ia);
                    ++A3[a];
                    long long* row = &A3B[a * 64];
                    for (u64 ob = out; ob; ob &= ob - 1) ++row[__builtin_ctzll(ob)];
                }
            }
        } else if (c == 2) {
            u64 out = x & ~g;
            for (u64 ob = out; ob; ob &= ob - 1) ++B2[__builtin_ctzll(ob)];
            for (u64 ia = in; ia; ia &= ia - 1) {
                long long* row = &A2B[__builtin_ctzll(ia) * 64];
                for (u64 ob = out; ob; ob &= ob - 1) ++row[__builtin_ctzll(ob)];
            }
        }
    }
    *curHeld = H;
    SwapResult best{-1, -1, -1};
    int ties = 0;
    for (u64 ia = g; ia; ia &= ia - 1) {
        int a = __builtin_ctzll(ia);
        for (u64 ob = all & ~g; ob; ob &= ob - 1) {
            int b = __builtin_ctzll(ob);
            long long v = H - (A3[a] - A3B[a * 64 + b]) + (B2[b] - A2B[a * 64 + b]);
            if (v > best.held) {
                best = {v, a, b};
                ties = 1;
            } else if (v == best.held) {
                ++ties;
                if (rng() % ties == 0) best = {v, a, b};
            }
        }
    }
    return best;
}

// ---------------------------------------------------------------------------
// Search

struct Shared {
    std::mutex mu;
    std::string dumpFile;  // best grids so far, rewritten on every improvement
    long long bestUnc = -1;
    std::vector<Grid> best;
    std::atomic<bool> stop{false};
};

static void dumpBest(const Shared* sh) {
    if (sh->dumpFile.empty()) return;
    std::string tmp = sh->dumpFile + ".tmp";
    if (FILE* f = std::fopen(tmp.c_str(), "w")) {
        std::fprintf(f, "# uncovered %lld\n", sh->bestUnc);
        for (Grid g : sh->best) std::fprintf(f, "%s\n", gridText(g).c_str());
        std::fclose(f);
        std::rename(tmp.c_str(), sh->dumpFile.c_str());
    }
}

static std::vector<Grid> randomFree(const Problem& pb, std::mt19937_64& rng, int count) {
    std::vector<Grid> v;
    while ((int)v.size() < count) {
        Grid g = 0;
        while (popc(g) < 6) g |= 1ULL << (rng() % pb.n);
        v.push_back(g);
    }
    return v;
}

static bool hasDuplicate(const std::vector<Grid>& grids, Grid g, int skip) {
    for (int i = 0; i < (int)grids.size(); ++i)
        if (i != skip && grids[i] == g) return true;
    return false;
}

static void worker(const Problem& pb, std::vector<Grid> grids, u64 seed, double seconds, Shared* sh, int id) {
    std::mt19937_64 rng(seed);
    Cover cv;
    cv.init(pb);
    for (Grid g : grids) cv.add(g);
    std::vector<u64> unc;
    cv.collectUncovered(unc);
    const int nListed = (int)pb.listed.size();
    const int nFree = pb.nGrids - nListed;
    auto t0 = std::chrono::steady_clock::now();
    long long cur = cv.uncovered;
    long long localBest = cur;
    long long steps = 0;
    auto publish = [&]() {
        std::lock_guard<std::mutex> lk(sh->mu);
        if (sh->bestUnc < 0 || cur < sh->bestUnc) {
            sh->bestUnc = cur;
            sh->best = grids;
            dumpBest(sh);
            double el = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::fprintf(stderr, "[%s t%d %.1fs step %lld] uncovered %lld\n", pb.name.c_str(), id, el, steps, cur);
        }
    };
    publish();
    // annealing in cycles: the temperature falls from t0 to t0/30 along a
    // cycle; each new cycle starts from the best state seen by any thread
    // (every other cycle) or goes on from the current state.
    const double cycleSec = pb.cycleSeconds;
    double cycleStart = 0;
    int cycleNo = 0;
    double temp = pb.temp0;
    double lastReport = 0;
    long long accepted = 0;
    std::uniform_real_distribution<double> U(0.0, 1.0);
    while (!sh->stop.load(std::memory_order_relaxed)) {
        if (cur <= pb.stopAt) {
            sh->stop = true;
            break;
        }
        if ((steps & 15) == 0) {
            double el = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (el > seconds) break;
            double f = (el - cycleStart) / cycleSec;
            if (f >= 1) {
                ++cycleNo;
                cycleStart = el;
                f = 0;
                if (cycleNo % 2 == 0) {
                    std::lock_guard<std::mutex> lk(sh->mu);
                    if (sh->bestUnc >= 0 && sh->bestUnc < cur) {
                        grids = sh->best;
                        cv.init(pb);
                        for (Grid g : grids) cv.add(g);
                        cv.collectUncovered(unc);
                        cur = cv.uncovered;
                    }
                }
            }
            temp = pb.temp0 * std::pow(1.0 / 30, f);
            if (el - lastReport > 15) {
                lastReport = el;
                std::fprintf(stderr, "  t%d %.0fs steps %lld accepted %lld cur %lld temp %.1f list %zu\n", id, el, steps,
                             accepted, cur, temp, unc.size());
            }
        }
        ++steps;
        int i = nListed + (int)(rng() % nFree);
        Grid old = grids[i];
        cv.remove(old, &unc);
        // rebuild the grid: start from the old one, optionally shaken
        Grid g = old;
        int shakes = (rng() % 4 == 0) ? 1 + (int)(rng() % 2) : 0;
        for (int s = 0; s < shakes; ++s) {
            // swap one random number out, one random in
            int a, b;
            do a = (int)(rng() % pb.n); while (!(g >> a & 1));
            do b = (int)(rng() % pb.n); while (g >> b & 1);
            g ^= (1ULL << a) | (1ULL << b);
        }
        long long held = 0;
        for (int it = 0; it < 12; ++it) {
            long long h;
            SwapResult r = bestSwap(unc, g, cv.all, rng, &h);
            held = h;
            if (r.held > h) {
                g ^= (1ULL << r.a) | (1ULL << r.b);
                held = r.held;
            } else if (r.held == h && rng() % 3 == 0) {
                g ^= (1ULL << r.a) | (1ULL << r.b);  // sideways move
            } else
                break;
        }
        held = heldCount(unc, g);
        long long next = (long long)unc.size() - held;
        long long delta = next - cur;
        bool ok = (delta <= 0 || U(rng) < std::exp(-delta / temp)) && pb.allowed(g) && !hasDuplicate(grids, g, i);
        if (!ok) g = old;
        else accepted += g != old;
        // apply g: drop from the list the draws it holds
        cv.add(g);
        grids[i] = g;
        {
            size_t k = 0;
            for (size_t j = 0; j < unc.size(); ++j)
                if (popc(unc[j] & g) < 3) unc[k++] = unc[j];
            unc.resize(k);
        }
        cur = cv.uncovered;
        if (cur < localBest) {
            localBest = cur;
            publish();
        }
    }
}

// Plain annealing with single-number swaps, for the small universes (4-subsets
// of 27 numbers): the change of the uncovered count is computed exactly from
// the draws held by the old and the new grid.
static void workerSwap(const Problem& pb, std::vector<Grid> grids, u64 seed, double seconds, Shared* sh, int id) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> U(0.0, 1.0);
    Cover cv;
    cv.init(pb);
    for (Grid g : grids) cv.add(g);
    const int nListed = (int)pb.listed.size();
    const int nFree = pb.nGrids - nListed;
    auto t0 = std::chrono::steady_clock::now();
    long long cur = cv.uncovered, localBest = cur;
    long long steps = 0;
    // each thread anneals at its own scale
    const double myTemp0 = pb.temp0 * (0.5 + 0.15 * id);
    double cycleStart = 0, temp = myTemp0;
    // uncovered draws as an indexed set (rank -> position)
    std::vector<int> pos(cv.nDraws, -1);
    std::vector<u64> uncR, uncM;
    auto rebuildSet = [&]() {
        std::fill(pos.begin(), pos.end(), -1);
        uncR.clear();
        uncM.clear();
        std::vector<u64> masks;
        cv.collectUncovered(masks);
        for (u64 m : masks) {
            u64 r = 0;
            int k = 0;
            for (u64 x = m; x; x &= x - 1) r += binom[__builtin_ctzll(x)][++k];
            pos[r] = (int)uncR.size();
            uncR.push_back(r);
            uncM.push_back(m);
        }
    };
    rebuildSet();
    auto applyChange = [&](Grid g, Grid h) {
        cv.forHeld(g, [&](u64 r, u64 m) {
            if (--cv.cnt[r] == 0) {
                ++cv.uncovered;
                pos[r] = (int)uncR.size();
                uncR.push_back(r);
                uncM.push_back(m);
            }
        });
        cv.forHeld(h, [&](u64 r, u64) {
            if (cv.cnt[r]++ == 0) {
                --cv.uncovered;
                int p = pos[r];
                pos[uncR.back()] = p;
                uncR[p] = uncR.back();
                uncM[p] = uncM.back();
                uncR.pop_back();
                uncM.pop_back();
                pos[r] = -1;
            }
        });
    };
    int cycleNo = 0;
    auto publish = [&]() {
        std::lock_guard<std::mutex> lk(sh->mu);
        if (sh->bestUnc < 0 || cur < sh->bestUnc) {
            sh->bestUnc = cur;
            sh->best = grids;
            dumpBest(sh);
            double el = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::fprintf(stderr, "[%s swap t%d %.1fs step %lld] uncovered %lld\n", pb.name.c_str(), id, el, steps, cur);
        }
    };
    publish();
    while (!sh->stop.load(std::memory_order_relaxed)) {
        if (cur <= pb.stopAt) {
            sh->stop = true;
            break;
        }
        if ((steps & 1023) == 0) {
            double el = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (el > seconds) break;
            double f = (el - cycleStart) / pb.cycleSeconds;
            if (f >= 1) {
                ++cycleNo;
                cycleStart = el;
                f = 0;
                if (cycleNo % 2 == 0) {
                    std::lock_guard<std::mutex> lk(sh->mu);
                    if (sh->bestUnc >= 0 && sh->bestUnc < cur) {
                        grids = sh->best;
                        cv.init(pb);
                        for (Grid g : grids) cv.add(g);
                        cur = cv.uncovered;
                        rebuildSet();
                    }
                }
            }
            temp = myTemp0 * std::pow(1.0 / 20, f);
        }
        ++steps;
        int i = -1;
        Grid g = 0, h = 0;
        if (!uncM.empty() && rng() % 10 < 8) {
            // targeted: make some grid hold a random uncovered draw
            u64 q = uncM[rng() % uncM.size()];
            int cand[256], nCand = 0;
            for (int j = nListed; j < pb.nGrids && nCand < 256; ++j)
                if (popc(grids[j] & q) == 2) cand[nCand++] = j;
            if (nCand == 0) continue;
            i = cand[rng() % nCand];
            g = grids[i];
            u64 ins = q & ~g, outs = g & ~q;
            int ni = popc(ins), no = popc(outs);
            int bi = (int)(rng() % ni), bo = (int)(rng() % no);
            while (bi--) ins &= ins - 1;
            while (bo--) outs &= outs - 1;
            h = g ^ (ins & -ins) ^ (outs & -outs);
        } else {
            i = nListed + (int)(rng() % nFree);
            g = grids[i];
            int a, b;
            do a = (int)(rng() % pb.n); while (!(g >> a & 1));
            do b = (int)(rng() % pb.n); while (g >> b & 1);
            h = g ^ ((1ULL << a) | (1ULL << b));
        }
        long long delta = 0;
        cv.forHeld(g, [&](u64 r, u64 m) { delta += cv.cnt[r] == 1 && popc(m & h) < 3; });
        cv.forHeld(h, [&](u64 r, u64 m) { delta -= cv.cnt[r] == 0 && popc(m & g) < 3; });
        if (delta <= 0 || U(rng) < std::exp(-delta / temp)) {
            if (!pb.allowed(h) || hasDuplicate(grids, h, i)) continue;
            applyChange(g, h);
            grids[i] = h;
            cur = cv.uncovered;
            if (cur < localBest) {
                localBest = cur;
                publish();
            }
        }
    }
}

static long long verify(const Problem& pb, const std::vector<Grid>& grids) {
    // exhaustive: every p-subset of 1..n against every grid
    const int n = pb.n, p = pb.p;
    std::atomic<long long> total{0};
    int nt = (int)std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> th;
    for (int t = 0; t < nt; ++t)
        th.emplace_back([&, t] {
            long long u = 0;
            // split on the smallest number of the draw
            std::vector<int> c(p);
            for (int first = t; first <= n - p; first += nt) {
                // draws whose smallest number is first
                std::vector<int> idx(p - 1);
                for (int i = 0; i < p - 1; ++i) idx[i] = first + 1 + i;
                while (true) {
                    u64 m = 1ULL << first;
                    for (int x : idx) m |= 1ULL << x;
                    bool held = false;
                    for (Grid g : grids)
                        if (popc(g & m) >= 3) {
                            held = true;
                            break;
                        }
                    u += !held;
                    int i = p - 2;
                    while (i >= 0 && idx[i] == n - (p - 1 - i)) --i;
                    if (i < 0) break;
                    ++idx[i];
                    for (int j = i + 1; j < p - 1; ++j) idx[j] = idx[j - 1] + 1;
                }
            }
            total += u;
        });
    for (auto& x : th) x.join();
    return total;
}

// ---------------------------------------------------------------------------
// Systems

static Problem makeProblem(const std::string& sys) {
    Problem pb;
    pb.name = sys;
    if (sys == "5") {
        pb.n = 18;
        pb.nGrids = 18;
    } else if (sys == "6") {
        pb.n = 27;
        pb.nGrids = 91;
        pb.keepAfterListed = true;
        pb.listed = {gridOf({1, 2, 3, 4, 5, 6}),     gridOf({1, 2, 4, 5, 7, 8}),     gridOf({1, 2, 4, 5, 9, 10}),
                     gridOf({1, 3, 4, 5, 7, 10}),    gridOf({1, 3, 4, 5, 8, 9}),     gridOf({1, 4, 5, 6, 7, 9}),
                     gridOf({1, 4, 5, 6, 8, 10}),    gridOf({1, 4, 5, 6, 18, 19}),   gridOf({1, 4, 5, 6, 20, 22}),
                     gridOf({1, 4, 5, 6, 26, 27}),   gridOf({1, 11, 12, 13, 14, 15}), gridOf({1, 11, 16, 17, 18, 19})};
    } else if (sys == "8") {
        pb.n = 49;
        pb.nGrids = 90;
        pb.keepAfterListed = true;
        pb.listed = {gridOf({1, 2, 4, 6, 28, 39}),    gridOf({1, 3, 15, 38, 43, 46}),  gridOf({1, 5, 17, 23, 30, 34}),
                     gridOf({1, 5, 31, 32, 37, 47}),  gridOf({1, 7, 9, 13, 26, 39}),   gridOf({1, 7, 18, 19, 35, 42}),
                     gridOf({1, 7, 24, 33, 40, 44}),  gridOf({1, 8, 12, 14, 36, 45}),  gridOf({1, 9, 16, 17, 21, 25}),
                     gridOf({1, 10, 11, 20, 22, 26}), gridOf({1, 27, 29, 41, 48, 49}), gridOf({2, 3, 14, 16, 37, 44})};
        // at least 90% of the draws held: uncovered <= 10% (rounded down)
        long long draws = 13983816;
        long long need = (draws * 9 + 9) / 10;  // ceil(0.9 * draws)
        pb.target = draws - need;
        pb.temp0 = 3000;
        pb.cycleSeconds = 60;
    } else if (sys == "9" || sys == "9q") {
        pb.n = 49;
        pb.nGrids = 168;
        pb.listed = {gridOf({1, 3, 8, 10, 19, 36}),   gridOf({1, 3, 10, 12, 19, 24}),  gridOf({1, 3, 10, 16, 19, 46}),
                     gridOf({1, 4, 7, 13, 15, 30}),   gridOf({1, 4, 18, 27, 29, 41}),  gridOf({1, 4, 22, 23, 34, 43}),
                     gridOf({1, 4, 35, 37, 44, 47}),  gridOf({1, 7, 13, 18, 35, 43}),  gridOf({1, 7, 13, 23, 27, 37}),
                     gridOf({1, 8, 10, 12, 19, 46}),  gridOf({1, 8, 10, 16, 19, 24}),  gridOf({1, 10, 12, 16, 19, 36})};
        if (sys == "9q") {
            // the 27 numbers of the listed grids, renumbered 1..27; a draw is a
            // 4-subset of them.  Together with the Witt design on the other 22
            // numbers this gives a full guarantee on 49 numbers.
            pb.n = 27;
            pb.p = 4;
            pb.nGrids = 91;
            pb.temp0 = 3.5;
            pb.cycleSeconds = 200;
        } else {
            pb.temp0 = 300;
            pb.cycleSeconds = 120;
        }
    } else {
        std::fprintf(stderr, "unknown system %s\n", sys.c_str());
        std::exit(2);
    }
    return pb;
}

// numbers used by the listed grids of system 9, and the others
static void split9(std::vector<int>& used, std::vector<int>& rest) {
    Problem pb = makeProblem("9");
    u64 u = 0;
    for (Grid g : pb.listed) u |= g;
    used.clear();
    rest.clear();
    for (int i = 0; i < 49; ++i) (u >> i & 1 ? used : rest).push_back(i);
}

static Grid remap(Grid g, const std::vector<int>& to) {
    Grid r = 0;
    for (int i = 0; i < 64; ++i)
        if (g >> i & 1) r |= 1ULL << to[i];
    return r;
}

static std::vector<Grid> readGrids(const std::string& file) {
    std::ifstream in(file);
    std::vector<Grid> v;
    std::string line;
    while (std::getline(in, line)) {
        for (char& c : line)
            if (c == '/') c = ' ';
        std::istringstream ss(line);
        Grid g = 0;
        int x, k = 0;
        while (ss >> x) g |= 1ULL << (x - 1), ++k;
        if (k == 6) v.push_back(g);
    }
    return v;
}

static std::vector<Grid> ordered(const Problem& pb, std::vector<Grid> grids) {
    std::vector<Grid> rest(grids.begin() + pb.listed.size(), grids.end());
    std::sort(rest.begin(), rest.end(), lexLess);
    std::vector<Grid> out(pb.listed);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

int main(int argc, char** argv) {
    initBinom();
    if (argc < 3 && !(argc == 2 && std::string(argv[1]) == "witt")) {
        std::fprintf(stderr,
                     "usage: %s search SYSTEM SECONDS [SEED] [THREADS] [STARTFILE]\n"
                     "       %s verify SYSTEM FILE\n"
                     "       %s witt (prints the S(3,6,22) part of system 9)\n",
                     argv[0], argv[0], argv[0]);
        return 2;
    }
    std::string mode = argv[1];
    if (mode == "witt") {
        std::vector<int> used, rest;
        split9(used, rest);
        std::vector<Grid> w = wittDesign22();
        // check: every triple of the 22 numbers lies in exactly one block
        int bad = 0;
        for (int a = 0; a < 22; ++a)
            for (int b = a + 1; b < 22; ++b)
                for (int c = b + 1; c < 22; ++c) {
                    u64 t = (1ULL << a) | (1ULL << b) | (1ULL << c);
                    int k = 0;
                    for (Grid x : w) k += (x & t) == t;
                    bad += k != 1;
                }
        std::fprintf(stderr, "%zu blocks, %d triples not covered exactly once\n", w.size(), bad);
        for (Grid b : w) std::printf("%s\n", gridText(remap(b, rest)).c_str());
        return 0;
    }
    std::string sys = argv[2];
    Problem pb = makeProblem(sys);
    if (mode == "verify") {
        std::vector<Grid> g = readGrids(argv[3]);
        bool ok = (int)g.size() == pb.nGrids;
        for (size_t i = 0; i < pb.listed.size() && i < g.size(); ++i) ok &= g[i] == pb.listed[i];
        for (size_t i = 0; i < g.size(); ++i) {
            ok &= popc(g[i]) == 6 && (g[i] >> pb.n) == 0;
            for (size_t j = 0; j < i; ++j) ok &= g[i] != g[j];
        }
        long long u = verify(pb, g);
        long long draws = (long long)binom[pb.n][pb.p];
        std::printf("system %s: %zu grids (shape %s), uncovered %lld of %lld, held %.6f%%\n", sys.c_str(), g.size(),
                    ok ? "ok" : "WRONG", u, draws, 100.0 * (draws - u) / draws);
        return 0;
    }
    double seconds = argc > 3 ? std::atof(argv[3]) : 60;
    u64 seed = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1;
    int threads = argc > 5 ? std::atoi(argv[5]) : 8;
    std::vector<Grid> start;
    if (argc > 6) start = readGrids(argv[6]);

    std::vector<int> used, rest;
    split9(used, rest);
    std::vector<int> toSmall(64, 0), toBig(64, 0);
    for (size_t i = 0; i < used.size(); ++i) toSmall[used[i]] = (int)i, toBig[i] = used[i];
    if (sys == "9q") {
        for (Grid& g : pb.listed) g = remap(g, toSmall);
        for (Grid& g : start) g = remap(g, toSmall);
    }
    if (sys == "9" && start.empty()) {
        // listed grids, the Witt design on the 22 other numbers, rest random on the 27
        start = pb.listed;
        for (Grid b : wittDesign22()) start.push_back(remap(b, rest));
    }

    Shared sh;
    if (const char* d = std::getenv("DUMP")) sh.dumpFile = d;
    if (const char* c = std::getenv("CYCLE")) pb.cycleSeconds = std::atof(c);
    if (const char* c = std::getenv("TEMP0")) pb.temp0 = std::atof(c);
    std::vector<std::thread> th;
    auto t0 = std::chrono::steady_clock::now();
    for (int t = 0; t < threads; ++t) {
        std::mt19937_64 rng(seed * 1000 + t);
        std::vector<Grid> grids = start.empty() ? pb.listed : start;
        if ((int)grids.size() > pb.nGrids) grids.resize(pb.nGrids);
        while ((int)grids.size() < pb.nGrids) {
            Grid g = randomFree(pb, rng, 1)[0];
            if (sys == "9") g = remap(g & ((1ULL << 27) - 1), toBig);  // keep on the 27 numbers
            if (pb.allowed(g) && !hasDuplicate(grids, g, -1)) grids.push_back(g);
        }
        if (pb.p == 4)
            th.emplace_back(workerSwap, std::cref(pb), grids, seed * 7919 + t, seconds, &sh, t);
        else
            th.emplace_back(worker, std::cref(pb), grids, seed * 7919 + t, seconds, &sh, t);
    }
    for (auto& x : th) x.join();
    double el = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::vector<Grid> best = sh.best;
    if (sys == "9q") {
        for (Grid& g : best) g = remap(g, toBig);
        Problem p9 = makeProblem("9");
        pb = p9;
    }
    best = ordered(pb, best);
    std::fprintf(stderr, "system %s: best uncovered %lld after %.1f s\n", sys.c_str(), sh.bestUnc, el);
    for (Grid g : best) std::printf("%s\n", gridText(g).c_str());
    return 0;
}
