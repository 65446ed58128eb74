#include "solver/mate_solver.h"

#include "rules/apply_move.h"

#include <algorithm>

namespace solver {

// A position whose mate length is known to be at most `proven` moves (0: not known) and more
// than `refuted` moves (0: not known). Two independent 64-bit hash words name the position.
struct CacheEntry {
    std::uint64_t key = 0;
    std::uint64_t lock = 0;
    Move best {};
    std::uint8_t proven = 0;
    std::uint8_t refuted = 0;
    std::uint8_t generation = 0; // entries of an older generation count as empty
};

// Two plies per attacking move, and room for the top level's own ply.
constexpr int MaxPlies = 2 * MaxLevels + 2;

struct MateSolver::Ply {
    Move moves[MaxMoves];
    Move ordered[MaxMoves];
    Move killer {};
};

MateSolver::MateSolver(const SolverSettings& settings)
    : m_settings(settings)
    , m_plies(std::make_unique<Ply[]>(MaxPlies))
{
    if (m_settings.positionsPerClockCheck == 0)
        m_settings.positionsPerClockCheck = 1;
    if (m_settings.cacheBits > 0) {
        const int bits = std::min(m_settings.cacheBits, 30);
        m_cache = std::make_unique<CacheEntry[]>(std::size_t { 1 } << bits);
        m_cacheMask = (std::uint64_t { 1 } << bits) - 1;
    }
}

MateSolver::~MateSolver() = default;

void MateSolver::SetProgressCallback(ProgressCallback callback)
{
    m_progress = std::move(callback);
}

void MateSolver::ClearCache()
{
    // A new generation empties the cache at once; only a wrap-around needs the real sweep.
    if (++m_generation == 0) {
        if (m_cache)
            std::fill_n(m_cache.get(), m_cacheMask + 1, CacheEntry {});
        m_generation = 1;
    }
}

SearchProgress MateSolver::Snapshot() const
{
    SearchProgress progress;
    progress.positions = m_positions;
    progress.searchDepth = m_searchDepth;
    progress.levels = m_snapshot;
    progress.elapsed = std::chrono::steady_clock::now() - m_searchStart;
    return progress;
}

rules::PackedMove MateSolver::KeyAt(int n) const
{
    const rules::MoveList& list = Level(n).attackerMoves;
    if (list.cursor < 1 || list.cursor > list.count)
        return {};
    return list.moves[list.cursor - 1];
}

// Counts a visited position and looks at the clock once every few thousand of them.
inline void MateSolver::Visit()
{
    if (++m_positions >= m_nextClockCheck)
        CheckClock();
}

void MateSolver::CheckClock()
{
    m_nextClockCheck = m_positions + m_settings.positionsPerClockCheck;
    if (!m_progress)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastReport < m_settings.reportInterval)
        return;
    m_lastReport = now;
    if (!m_progress(Snapshot()))
        m_stopRequested = true;
}

bool MateSolver::StartSearch(int n)
{
    m_stopRequested = false;
    m_positionError.clear();
    if (n < 1 || n > MaxLevels) {
        m_positionError = "mate length outside 1-9";
        return false;
    }
    std::string why;
    const auto root = BoardFromNode(Level(n).attacker, &why);
    if (!root) {
        m_positionError = why;
        return false;
    }
    m_root = *root;
    m_searchDepth = n;
    m_searchStart = m_lastReport = std::chrono::steady_clock::now();
    m_nextClockCheck = m_positions + m_settings.positionsPerClockCheck;
    for (int k = 1; k <= n; ++k)
        m_snapshot[static_cast<std::size_t>(k)] = {};
    for (Ply* p = m_plies.get(); p != m_plies.get() + MaxPlies; ++p)
        p->killer = {};
    return true;
}

bool MateSolver::MateSearch(int n)
{
    if (!StartSearch(n))
        return false;
    SearchLevel& level = Level(n);
    level.attackerMoves.count = rules::LegalMoves(level.attacker, level.attackerMoves);
    level.attackerMoves.cursor = 0;
    return SearchTopLevel(n, false);
}

bool MateSolver::NextKeySearch(int n)
{
    if (!StartSearch(n))
        return false;
    return SearchTopLevel(n, true);
}

bool MateSolver::FindMateInOne() { return MateSearch(1); }

bool MateSolver::NextMateInOne() { return NextKeySearch(1); }

// Tries the top level's moves in list order from the one after the cursor.
bool MateSolver::SearchTopLevel(int n, bool fromNext)
{
    SearchLevel& level = Level(n);
    rules::MoveList& moves = level.attackerMoves;
    LevelSnapshot& snap = m_snapshot[static_cast<std::size_t>(n)];
    snap.attackerCount = moves.count;
    if (moves.count <= 0)
        return false;
    const int first = fromNext ? moves.cursor + 1 : 1;
    for (int j = std::max(first, 1); j <= moves.count; ++j) {
        moves.cursor = j;
        snap.attackerCursor = j;
        const rules::PackedMove key = moves.moves[j - 1];
        rules::ApplyPackedMove(level.attacker, level.defender, key);
        Visit();
        SearchBoard after;
        MakeMove(m_root, after, MoveOf(key));
        const bool found = DefenderLoses(after, n - 1, 1);
        if (m_stopRequested)
            return false;
        if (found) {
            level.defenderReplies.count = rules::LegalMoves(level.defender, level.defenderReplies);
            level.defenderReplies.cursor = 0;
            return true;
        }
    }
    return false;
}

// Defender to move, the attacker having `k` moves left after this reply: true when every
// reply leads to a mate within them (a mate now counts, a stalemate never does).
bool MateSolver::DefenderLoses(const SearchBoard& b, int k, int ply)
{
    const CheckInfo info = ComputeCheckInfo(b);
    if (k == 0)
        return info.checkers && !HasLegalMove(b, info);
    Ply& p = m_plies[static_cast<std::size_t>(ply)];
    const int n = GenerateLegalMoves(b, info, p.moves);
    LevelSnapshot& snap = m_snapshot[static_cast<std::size_t>(k + 1)];
    snap.defenderCount = n;
    if (n == 0)
        return info.checkers != 0;
    // The reply that refuted the previous attacker move here often refutes this one too.
    for (int i = 1; i < n; ++i) {
        if (p.moves[i] == p.killer) {
            std::swap(p.moves[0], p.moves[i]);
            break;
        }
    }
    SearchBoard after;
    for (int i = 0; i < n; ++i) {
        snap.defenderCursor = i + 1;
        MakeMove(b, after, p.moves[i]);
        Visit();
        if (!AttackerWins(after, k, ply + 1)) {
            if (!m_stopRequested)
                p.killer = p.moves[i];
            return false;
        }
    }
    return !m_stopRequested;
}

// Attacker to move: true when some move forces mate within `k` moves.
bool MateSolver::AttackerWins(const SearchBoard& b, int k, int ply)
{
    if (k == 1)
        return MateInOne(b, ply);
    Move cachedBest {};
    if (const CacheEntry* e = Probe(b)) {
        if (e->proven && e->proven <= k)
            return true;
        if (e->refuted >= k)
            return false;
        cachedBest = e->best;
    }
    const CheckInfo info = ComputeCheckInfo(b);
    Ply& p = m_plies[static_cast<std::size_t>(ply)];
    const int n = GenerateLegalMoves(b, info, p.moves);
    LevelSnapshot& snap = m_snapshot[static_cast<std::size_t>(k)];
    snap.attackerCount = n;
    // Any order finds the same answer here; forcing moves first find it sooner.
    const CheckSquares cs = ComputeCheckSquares(b);
    std::uint8_t rank[MaxMoves];
    int buckets[4] = { 0, 0, 0, 0 };
    for (int i = 0; i < n; ++i) {
        const Move m = p.moves[i];
        std::uint8_t r = 3;
        if (m == cachedBest)
            r = 0;
        else if (GivesCheck(b, cs, m))
            r = 1;
        else if (b.squares[m.to] != 0 || m.kind == rules::MoveKind::Promotion)
            r = 2;
        rank[i] = r;
        ++buckets[r];
    }
    int start[4] = { 0, buckets[0], buckets[0] + buckets[1], buckets[0] + buckets[1] + buckets[2] };
    for (int i = 0; i < n; ++i)
        p.ordered[start[rank[i]]++] = p.moves[i];
    SearchBoard after;
    for (int i = 0; i < n; ++i) {
        snap.attackerCursor = i + 1;
        MakeMove(b, after, p.ordered[i]);
        Visit();
        if (DefenderLoses(after, k - 1, ply + 1)) {
            if (m_stopRequested)
                return false;
            Store(b, k, true, p.ordered[i]);
            return true;
        }
        if (m_stopRequested)
            return false;
    }
    Store(b, k, false, {});
    return false;
}

// Attacker to move: true when some move mates at once. Only checking moves are played.
bool MateSolver::MateInOne(const SearchBoard& b, int ply)
{
    const CheckInfo info = ComputeCheckInfo(b);
    const CheckSquares cs = ComputeCheckSquares(b);
    Ply& p = m_plies[static_cast<std::size_t>(ply)];
    const int n = GenerateChecks(b, info, cs, p.moves);
    LevelSnapshot& snap = m_snapshot[1];
    snap.attackerCount = n;
    SearchBoard after;
    for (int i = 0; i < n; ++i) {
        snap.attackerCursor = i + 1;
        MakeMove(b, after, p.moves[i]);
        Visit();
        if (!HasLegalMove(after, ComputeCheckInfo(after))) {
            return true;
        }
    }
    return false;
}

CacheEntry* MateSolver::Probe(const SearchBoard& b)
{
    if (!m_cache)
        return nullptr;
    CacheEntry* e = &m_cache[b.key & m_cacheMask];
    return e->key == b.key && e->lock == b.lock && e->generation == m_generation ? e : nullptr;
}

void MateSolver::Store(const SearchBoard& b, int k, bool proven, Move best)
{
    if (!m_cache)
        return;
    CacheEntry* e = &m_cache[b.key & m_cacheMask];
    if (e->key != b.key || e->lock != b.lock || e->generation != m_generation)
        *e = CacheEntry { b.key, b.lock, {}, 0, 0, m_generation };
    const auto depth = static_cast<std::uint8_t>(k);
    if (proven) {
        if (e->proven == 0 || depth < e->proven)
            e->proven = depth;
        e->best = best;
    } else if (depth > e->refuted) {
        e->refuted = depth;
    }
}

} // namespace solver
