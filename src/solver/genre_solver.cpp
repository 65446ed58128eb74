#include "solver/genre_solver.h"

#include "solver/check_reach.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <new>

namespace solver {

std::optional<Stipulation> ParseStipulation(std::string_view text)
{
    Stipulation stipulation;
    if (text.size() >= 2 && text[1] == '#') {
        switch (text[0]) {
        case 'h':
            stipulation.genre = Genre::Help;
            break;
        case 's':
            stipulation.genre = Genre::Self;
            break;
        case 'r':
            stipulation.genre = Genre::Reflex;
            break;
        default:
            return std::nullopt;
        }
        text.remove_prefix(2);
    } else if (text.starts_with('#')) {
        text.remove_prefix(1);
    }
    int moves = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), moves);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || moves < 1
        || moves > MaxLevels)
        return std::nullopt;
    stipulation.moves = moves;
    return stipulation;
}

std::string StipulationText(const Stipulation& stipulation)
{
    static constexpr const char* Prefix[] = { "#", "h#", "s#", "r#" };
    return Prefix[static_cast<int>(stipulation.genre)] + std::to_string(stipulation.moves);
}

// What is known of a position: self- and reflex-mates keep the fewest moves it is known to
// win in (`proven`, 0 unknown) and the most it is known to fail in (`refuted`); help-mates the
// lengths in plies it has no line of (`helpless`, bit p for p plies).
struct GenreSolver::Entry {
    std::uint64_t key = 0;
    std::uint64_t lock = 0;
    std::uint32_t helpless = 0;
    std::uint8_t proven = 0;
    std::uint8_t refuted = 0;
    std::uint8_t generation = 0; // the problem that wrote it
};

namespace {

// Counts a visited position, and every so many looks at the clock.
constexpr std::uint32_t PositionsPerClockCheck = 4096;
// A problem starts with a small cache (1.5 MiB, which stays in the processor's caches) and
// grows it fourfold, up to the whole one, each time it has visited this many positions per
// entry: a fresh table costs a page fault at each page's first touch, so a mid-sized problem
// pays for a mid-sized table only.
constexpr int SmallCacheBits = 16;
constexpr int GrowthBits = 2;
constexpr std::uint64_t PositionsPerEntry = 4;
constexpr std::chrono::milliseconds ReportInterval { 20 };

} // namespace

GenreSolver::GenreSolver(Genre genre, int cacheBits)
    : m_genre(genre)
    , m_cacheBits(std::clamp(cacheBits, 10, 28))
{
}

GenreSolver::~GenreSolver() = default;

void GenreSolver::FreeCache::operator()(Entry* cache) const { std::free(cache); }

void GenreSolver::ClearCache()
{
    // The next problem starts small again.
    if (m_cache && m_cacheMask + 1 > (std::uint64_t { 1 } << SmallCacheBits))
        m_cache.reset();
    // A new generation forgets the old entries without touching them; a wrap-around sweeps.
    if (++m_generation == 0) {
        m_generation = 1;
        if (m_cache)
            std::fill(m_cache.get(), m_cache.get() + m_cacheMask + 1, Entry {});
    }
}

void GenreSolver::Begin()
{
    m_stopped.store(false, std::memory_order_relaxed);
    m_start = m_lastReport = std::chrono::steady_clock::now();
    if (!m_cache)
        Allocate(std::min(m_cacheBits, SmallCacheBits));
}

void GenreSolver::Allocate(int bits)
{
    // Zero pages from the system: a small problem touches few of them. What the old table
    // knew is dropped: results never depend on the cache, only speed does.
    const std::size_t count = std::size_t { 1 } << bits;
    m_cache.reset(static_cast<Entry*>(std::calloc(count, sizeof(Entry))));
    if (!m_cache)
        throw std::bad_alloc();
    m_cacheMask = count - 1;
}

void GenreSolver::Grow(int bits)
{
    // What the smaller table knew of this problem moves over.
    std::unique_ptr<Entry, FreeCache> old = std::move(m_cache);
    const std::uint64_t oldCount = m_cacheMask + 1;
    Allocate(bits);
    for (std::uint64_t i = 0; i < oldCount; ++i) {
        const Entry& entry = old.get()[i];
        if (entry.generation == m_generation)
            m_cache.get()[entry.key & m_cacheMask] = entry;
    }
}

void GenreSolver::Visit()
{
    ++m_positions;
    if (++m_sinceClock < PositionsPerClockCheck)
        return;
    m_sinceClock = 0;
    const std::uint64_t entries = m_cacheMask + 1;
    if (m_cache && entries < (std::uint64_t { 1 } << m_cacheBits)
        && m_positions >= entries * PositionsPerEntry)
        Grow(std::min(m_cacheBits, std::countr_zero(entries) + GrowthBits));
    if (!m_progress)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastReport < ReportInterval)
        return;
    m_lastReport = now;
    SearchProgress progress;
    progress.positions = m_positions;
    progress.elapsed = now - m_start;
    if (!m_progress(progress))
        RequestStop();
}

GenreSolver::Entry* GenreSolver::Slot(const SearchBoard& b)
{
    if (!m_cache)
        Begin();
    return &m_cache.get()[b.key & m_cacheMask];
}

bool GenreSolver::Probe(const SearchBoard& b, Entry*& slot)
{
    slot = Slot(b);
    return slot->key == b.key && slot->lock == b.lock && slot->generation == m_generation;
}

void GenreSolver::Store(const SearchBoard& b, int k, bool proven)
{
    if (Stopped())
        return; // what a stopped search found is never kept
    Entry* slot = nullptr;
    if (!Probe(b, slot))
        *slot = Entry { b.key, b.lock, 0, 0, 0, m_generation };
    const auto depth = static_cast<std::uint8_t>(k);
    if (m_genre == Genre::Help)
        slot->helpless |= std::uint32_t { 1 } << k;
    else if (proven && (slot->proven == 0 || depth < slot->proven))
        slot->proven = depth;
    else if (!proven && depth > slot->refuted)
        slot->refuted = depth;
}

bool GenreSolver::Mates(const SearchBoard& b, Move m)
{
    return GivesCheck(b, ComputeCheckSquares(b), m) && MatesAfter(b, m);
}

bool GenreSolver::CanMateAtOnce(const SearchBoard& b)
{
    const CheckInfo info = ComputeCheckInfo(b);
    Move checks[MaxMoves];
    const int count = GenerateChecks(b, info, ComputeCheckSquares(b), checks);
    for (int i = 0; i < count; ++i) {
        if (MatesAfter(b, checks[i]))
            return true;
    }
    return false;
}

bool GenreSolver::AttackerWithin(const SearchBoard& b, int k)
{
    if (k < 1 || Stopped())
        return false;
    Visit();
    Entry* slot = nullptr;
    if (Probe(b, slot)) {
        if (slot->proven != 0 && slot->proven <= k)
            return true;
        if (slot->refuted >= k)
            return false;
    }
    // The defender mates with a check of its own: one it cannot give in time is no mate.
    if (!MayCheckWithin(b, b.side ^ 1, k, k))
        return false;
    // A reflex-mate's attacker that can mate must: the defender then never mates it.
    if (m_genre == Genre::Reflex && CanMateAtOnce(b)) {
        Store(b, MaxLevels, false);
        return false;
    }
    Move moves[MaxMoves];
    const int count = GenerateLegalMoves(b, ComputeCheckInfo(b), moves);
    for (int i = 0; i < count; ++i) {
        SearchBoard after;
        MakeMove(b, after, moves[i]);
        if (DefenderWithin(after, k)) {
            Store(b, k, true);
            return true;
        }
        if (Stopped())
            return false;
    }
    Store(b, k, false);
    return false;
}

std::vector<Move> GenreSolver::DefenderChoices(const SearchBoard& b) const
{
    Move moves[MaxMoves];
    const CheckInfo info = ComputeCheckInfo(b);
    if (m_genre == Genre::Reflex) {
        const int count = GenerateChecks(b, info, ComputeCheckSquares(b), moves);
        std::vector<Move> mates;
        for (int i = 0; i < count; ++i) {
            if (MatesAfter(b, moves[i]))
                mates.push_back(moves[i]);
        }
        if (!mates.empty())
            return mates;
    }
    const int count = GenerateLegalMoves(b, info, moves);
    return { moves, moves + count };
}

bool GenreSolver::DefenderWithin(const SearchBoard& b, int k)
{
    if (k < 1 || Stopped())
        return false;
    Visit();
    Entry* slot = nullptr;
    if (Probe(b, slot)) {
        if (slot->proven != 0 && slot->proven <= k)
            return true;
        if (slot->refuted >= k)
            return false;
    }
    if (!MayCheckWithin(b, b.side, k, k - 1))
        return false;
    const CheckInfo info = ComputeCheckInfo(b);
    const CheckSquares checks = ComputeCheckSquares(b);
    Move moves[MaxMoves];
    const int count = GenerateLegalMoves(b, info, moves);
    if (count == 0) {
        // Mated by the attacker or stalemated: the defender never mates here.
        Store(b, MaxLevels, false);
        return false;
    }
    if (m_genre == Genre::Reflex) {
        for (int i = 0; i < count; ++i) {
            if (GivesCheck(b, checks, moves[i]) && MatesAfter(b, moves[i])) {
                Store(b, 1, true);
                return true;
            }
        }
    }
    // The quiet moves first: they are the defender's likely ways out.
    std::stable_partition(moves, moves + count, [&](Move m) { return !GivesCheck(b, checks, m); });
    for (int i = 0; i < count; ++i) {
        const Move m = moves[i];
        const bool check = GivesCheck(b, checks, m);
        if (m_genre == Genre::Self && check && MatesAfter(b, m))
            continue;
        if (k == 1) {
            Store(b, 1, false);
            return false;
        }
        SearchBoard after;
        MakeMove(b, after, m);
        if (!AttackerWithin(after, k - 1)) {
            if (!Stopped())
                Store(b, k, false);
            return false;
        }
    }
    if (Stopped())
        return false;
    Store(b, k, true);
    return true;
}

bool GenreSolver::HelpLines(
    const SearchBoard& b, int plies, const std::function<void(const HelpLine&)>& found)
{
    HelpLine line;
    line.reserve(static_cast<std::size_t>(std::max(plies, 0)));
    if (plies >= 1 && plies <= 2 * MaxLevels)
        Help(b, plies, line, found);
    return !Stopped();
}

bool GenreSolver::Help(const SearchBoard& b, int plies, HelpLine& line,
    const std::function<void(const HelpLine&)>& found)
{
    if (Stopped())
        return false;
    Visit();
    const CheckInfo info = ComputeCheckInfo(b);
    Move moves[MaxMoves];
    if (plies == 1) {
        // The last move mates, so it checks.
        const int count = GenerateChecks(b, info, ComputeCheckSquares(b), moves);
        bool any = false;
        for (int i = 0; i < count; ++i) {
            if (MatesAfter(b, moves[i])) {
                line.push_back(moves[i]);
                found(line);
                line.pop_back();
                any = true;
            }
        }
        return any;
    }
    Entry* slot = nullptr;
    if (Probe(b, slot) && (slot->helpless >> plies & 1) != 0)
        return false;
    // The mating side moves last: it has (plies + 1) / 2 moves, the other side plies / 2.
    const int mating = (plies & 1) != 0 ? b.side : b.side ^ 1;
    if (!MayCheckWithin(b, mating, (plies + 1) / 2, plies / 2))
        return false;
    const int count = GenerateLegalMoves(b, info, moves);
    bool any = false;
    for (int i = 0; i < count; ++i) {
        SearchBoard after;
        MakeMove(b, after, moves[i]);
        line.push_back(moves[i]);
        any = Help(after, plies - 1, line, found) || any;
        line.pop_back();
        if (Stopped())
            return any;
    }
    if (!any)
        Store(b, plies, false);
    return any;
}

} // namespace solver
