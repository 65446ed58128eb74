#include "solver/mate_solver.h"

#include "rules/apply_move.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

namespace solver {

// A position whose mate length is known to be at most `proven` moves (0: not known) and more
// than `refuted` moves (0: not known). Two independent 64-bit hash words name the position.
// Threads read and write entries without locks: `check` holds the first hash word mixed with
// `data`, so an entry half written by one thread and half by another names no position.
struct CacheEntry {
    std::uint64_t check;
    std::uint64_t lock;
    std::uint64_t data; // best move, proven, refuted, generation
};

namespace {

// An entry's data word taken apart.
struct EntryData {
    Move best {};
    std::uint8_t proven = 0;
    std::uint8_t refuted = 0;
    std::uint8_t generation = 0;
};

std::uint64_t Pack(const EntryData& e)
{
    return std::uint64_t { e.best.from } | std::uint64_t { e.best.to } << 8
        | std::uint64_t { static_cast<std::uint8_t>(e.best.piece) } << 16
        | std::uint64_t { static_cast<std::uint8_t>(e.best.kind) } << 24
        | std::uint64_t { e.proven } << 32 | std::uint64_t { e.refuted } << 40
        | std::uint64_t { e.generation } << 48;
}

EntryData Unpack(std::uint64_t word)
{
    EntryData e;
    e.best.from = static_cast<std::uint8_t>(word);
    e.best.to = static_cast<std::uint8_t>(word >> 8);
    e.best.piece = static_cast<std::int8_t>(static_cast<std::uint8_t>(word >> 16));
    e.best.kind = static_cast<rules::MoveKind>(static_cast<std::uint8_t>(word >> 24));
    e.proven = static_cast<std::uint8_t>(word >> 32);
    e.refuted = static_cast<std::uint8_t>(word >> 40);
    e.generation = static_cast<std::uint8_t>(word >> 48);
    return e;
}

inline std::uint64_t Load(const std::uint64_t& word)
{
    return std::atomic_ref<const std::uint64_t>(word).load(std::memory_order_relaxed);
}

inline void Save(std::uint64_t& word, std::uint64_t value)
{
    std::atomic_ref<std::uint64_t>(word).store(value, std::memory_order_relaxed);
}

// What a defence takes from the attacker by capturing a piece of `kind` (0: nothing).
int CaptureWorth(int kind)
{
    switch (kind) {
    case rules::Queen:
        return 4;
    case rules::Rook:
        return 3;
    case rules::Bishop:
    case rules::Knight:
        return 2;
    case rules::Pawn:
        return 1;
    default:
        return 0;
    }
}

// Two plies per attacking move, and room for the top level's own ply.
constexpr int MaxPlies = 2 * MaxLevels + 2;

} // namespace

// A top-level move under search by several threads: its defences are handed out one at a
// time, so threads that find no top-level move left help with the moves still open, and a
// long proof no longer waits on one thread.
struct MateSolver::OpenMove {
    SearchBoard after;
    Move defences[MaxMoves];
    int count = 0;
    std::atomic<int> next { 0 }; // the next defence to hand out
    std::atomic<int> busy { 0 }; // threads holding or about to take a defence
    std::atomic<bool> refuted { false };
    std::atomic<bool> ready { false }; // the defences are listed
};

int ThreadCount(int setting)
{
    if (setting > 0)
        return std::min(setting, 256);
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware == 0 ? 1 : static_cast<int>(std::min(hardware, 256u));
}

// The search below the top level: one per thread, each with its own move lists and
// refutations; the cache and the stop flag are the solver's.
struct MateSolver::Worker {
    struct Ply {
        Move moves[MaxMoves];
        Move ordered[MaxMoves];
        std::uint64_t keys[MaxMoves]; // the moves' positions' hash words
        std::uint64_t locks[MaxMoves];
        Move killer {};
    };

    explicit Worker(MateSolver& owner, bool reporter, bool large)
        : solver(owner)
        , reports(reporter)
    {
        SizeShortResults(large ? ShortBits : SmallShortBits);
        NewProblem(false);
    }

    // What refuted in one problem says nothing of the next. The short answers stay true,
    // but a new problem's search counts its positions afresh: the solver's generation salts
    // their keys, and a wrap-around of it sweeps them.
    void NewProblem(bool sweep)
    {
        ResetHistory();
        shortSalt = solver.m_generation * 0x9E3779B97F4A7C15ull;
        if (sweep)
            std::fill(shortResults.get(), shortResults.get() + shortMask + 1, ShortResult {});
    }

    bool AttackerWins(const SearchBoard& b, int k, int ply);
    bool DefenderLoses(const SearchBoard& b, int k, int ply);
    void OpenTopMove(OpenMove& open, Move move, int k);
    void SearchDefences(OpenMove& open, int k);
    bool MateInOne(const SearchBoard& b, int ply);
    bool TryDefences(const SearchBoard& b, int k, int ply);
    bool KnownRefutation(const SearchBoard& b, Move* defences, int n, int k, Ply& p, Move killer);
    bool SearchMateInOne(const SearchBoard& b, int ply);

    // Counts a visited position; the count reaches the solver every few thousand positions,
    // when the reporting worker also looks at the clock.
    void Visit()
    {
        if (++pending >= solver.m_settings.positionsPerClockCheck) {
            Flush();
            if (reports) {
                solver.GrowWhenLarge();
                solver.CheckClock();
            }
        }
    }

    void Flush()
    {
        solver.m_positions.fetch_add(pending, std::memory_order_relaxed);
        pending = 0;
    }

    // A stop of the whole search, or of the open move whose defence this worker searches once
    // another defence refuted it: what a stopped search found is never kept.
    bool StopRequested() const
    {
        return solver.m_stopRequested.load(std::memory_order_relaxed)
            || (abandon && abandon->load(std::memory_order_relaxed));
    }
    const std::atomic<bool>* abandon = nullptr;

    LevelSnapshot& Snap(int k)
    {
        return reports ? solver.m_snapshot[static_cast<std::size_t>(k)] : scratchSnap;
    }

    // How often a defence refuted, by side, from and to square; replies are tried in its order.
    void ResetHistory() { std::memset(history, 0, sizeof history); }
    // Only the deeper refutations count: the last level's are many and say little there.
    void Refuted(int side, Move m, int k)
    {
        if (k < 2)
            return;
        std::uint32_t& score = history[side][m.from][m.to];
        score += static_cast<std::uint32_t>(k * k);
        if (score > (1u << 30)) {
            // Halved before a long search could wrap it; the order stays.
            for (auto& bySide : history)
                for (auto& byFrom : bySide)
                    for (std::uint32_t& value : byFrom)
                        value /= 2;
        }
    }
    void OrderByHistory(Move* moves, int n, int side) const
    {
        for (int i = 1; i < n; ++i) {
            const Move m = moves[i];
            const std::uint32_t score = history[side][m.from][m.to];
            int j = i;
            for (; j > 0 && history[side][moves[j - 1].from][moves[j - 1].to] < score; --j)
                moves[j] = moves[j - 1];
            moves[j] = m;
        }
    }

    // Whether the attacker mates in one, or the defender loses within one or two moves, is a
    // fact of the position alone, asked again and again near the leaves: remembered per
    // thread in a small table that stays in the processor's cache. Answers of a search that
    // was stopped are not kept.
    struct ShortResult {
        std::uint64_t key;
        std::uint64_t lockAndAnswer; // the lock with its lowest bit replaced by the answer
    };
    // The questions: the position's hash words and the question's own word pick the slot.
    enum : std::uint64_t { MateInOneQuestion = 0, LosesWithinQuestion = 0x5bd1e9955bd1e995ull };
    std::optional<bool> Recall(const SearchBoard& b, std::uint64_t question) const
    {
        const std::uint64_t key = b.key ^ shortSalt ^ question;
        const ShortResult& slot = shortResults[key & shortMask];
        if (slot.key != key || (slot.lockAndAnswer | 1) != (b.lock | 1))
            return std::nullopt;
        return (slot.lockAndAnswer & 1) != 0;
    }
    void Remember(const SearchBoard& b, std::uint64_t question, bool answer)
    {
        const std::uint64_t key = b.key ^ shortSalt ^ question;
        shortResults[key & shortMask]
            = ShortResult { key, (b.lock & ~std::uint64_t { 1 }) | (answer ? 1 : 0) };
    }
    // 2^15 slots, 512 KiB, for a large problem; a small one's few answers fit in 2^11.
    static constexpr int ShortBits = 15;
    static constexpr int SmallShortBits = 11;
    // Zeroed pages from the system, as the cache: a search touches only what it uses.
    struct FreeShortResults {
        void operator()(ShortResult* table) const { std::free(table); }
    };
    void SizeShortResults(int bits)
    {
        const std::size_t slots = std::size_t { 1 } << bits;
        if (shortResults && shortMask + 1 == slots)
            return;
        void* table = std::calloc(slots, sizeof(ShortResult));
        if (!table)
            throw std::bad_alloc();
        shortResults.reset(static_cast<ShortResult*>(table));
        shortMask = slots - 1;
    }
    std::unique_ptr<ShortResult[], FreeShortResults> shortResults;
    std::size_t shortMask = 0;
    std::uint64_t shortSalt = 0;

    MateSolver& solver;
    bool reports;
    std::uint32_t history[2][64][64];
    std::uint64_t pending = 0;
    LevelSnapshot scratchSnap {};
    Ply plies[MaxPlies];
};

void MateSolver::FreeCache::operator()(CacheEntry* cache) const { std::free(cache); }

MateSolver::MateSolver(const SolverSettings& settings)
    : m_settings(settings)
    , m_threads(ThreadCount(settings.threads))
{
    if (m_settings.positionsPerClockCheck == 0)
        m_settings.positionsPerClockCheck = 1;
    AllocateCache(std::min(m_settings.cacheBits, SmallCacheBits));
    m_workers.push_back(std::make_unique<Worker>(*this, true, false));
}

MateSolver::~MateSolver() = default;

void MateSolver::AllocateCache(int bits)
{
    bits = std::min(bits, 30);
    m_cache.reset();
    m_cacheMask = 0;
    m_cacheBits = 0;
    if (bits <= 0)
        return;
    // Zeroed pages straight from the system: no start-up sweep over the whole cache.
    m_cache.reset(
        static_cast<CacheEntry*>(std::calloc(std::size_t { 1 } << bits, sizeof(CacheEntry))));
    if (m_cache) {
        m_cacheMask = (std::uint64_t { 1 } << bits) - 1;
        m_cacheBits = bits;
    }
}

// A problem starts with a small cache and a single thread: a small problem is over before the
// pages of a large cache or the threads' start would pay. What the searches so far visited
// tells a large one, which then gets the whole cache and every thread.
void MateSolver::ScaleToProblem(int n)
{
    const bool large = PositionCounter() >= m_settings.largeProblemPositions;
    if (large && !m_large)
        Grow();
    m_parallel = m_threads > 1 && n >= 3 && large;
}

void MateSolver::Grow()
{
    m_large = true;
    if (m_cacheBits < std::min(m_settings.cacheBits, 30))
        AllocateCache(m_settings.cacheBits);
    // The small tables' answers go with them; they only saved time.
    for (const auto& worker : m_workers)
        worker->SizeShortResults(Worker::ShortBits);
}

// A search that proves large while it runs gets the whole cache at once. It runs on this
// thread alone (a parallel search is large from its start), so the tables may change under it.
void MateSolver::GrowWhenLarge()
{
    if (!m_large && !m_parallel
        && PositionCounter() >= 16 * std::max<std::uint64_t>(m_settings.largeProblemPositions, 1))
        Grow();
}

void MateSolver::SetProgressCallback(ProgressCallback callback)
{
    m_progress = std::move(callback);
}

void MateSolver::ClearCache()
{
    // A new generation empties the cache at once; only a wrap-around needs the real sweep.
    const bool sweep = ++m_generation == 0;
    if (sweep) {
        if (m_cache)
            std::memset(m_cache.get(), 0, (m_cacheMask + 1) * sizeof(CacheEntry));
        m_generation = 1;
    }
    m_rootResults.clear();
    for (const auto& worker : m_workers)
        worker->NewProblem(sweep);
}

SearchProgress MateSolver::Snapshot() const
{
    SearchProgress progress;
    progress.positions = PositionCounter();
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

void MateSolver::CheckClock()
{
    if (!m_progress)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastReport < m_settings.reportInterval)
        return;
    m_lastReport = now;
    if (!m_progress(Snapshot()))
        RequestStop();
}

bool MateSolver::StartSearch(int n, bool fromNext)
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
    if (!fromNext)
        ScaleToProblem(n);
    m_searchStart = m_lastReport = std::chrono::steady_clock::now();
    for (int k = 1; k <= n; ++k)
        m_snapshot[static_cast<std::size_t>(k)] = {};
    for (const auto& worker : m_workers) {
        for (Worker::Ply& p : worker->plies)
            p.killer = {};
    }
    return true;
}

bool MateSolver::MateSearch(int n)
{
    if (!StartSearch(n, false))
        return false;
    SearchLevel& level = Level(n);
    level.attackerMoves.count = rules::LegalMoves(level.attacker, level.attackerMoves);
    level.attackerMoves.cursor = 0;
    m_rootResults.clear();
    return SearchTopLevel(n, false);
}

bool MateSolver::NextKeySearch(int n)
{
    if (!StartSearch(n, true))
        return false;
    return SearchTopLevel(n, true);
}

bool MateSolver::FindMateInOne() { return MateSearch(1); }

bool MateSolver::NextMateInOne() { return NextKeySearch(1); }

void MateSolver::BeginQuestions()
{
    ScaleToProblem(0);
    m_stopRequested = false;
    m_positionError.clear();
    m_searchStart = m_lastReport = std::chrono::steady_clock::now();
    for (Worker::Ply& p : m_workers.front()->plies)
        p.killer = {};
}

bool MateSolver::AttackerMatesWithin(const SearchBoard& b, int k)
{
    if (k < 1 || k >= MaxLevels)
        return false;
    Worker& worker = *m_workers.front();
    const bool mates = worker.AttackerWins(b, k, 1);
    worker.Flush();
    return mates && !Stopped();
}

bool MateSolver::DefenderLosesWithin(const SearchBoard& b, int k)
{
    if (k < 0 || k >= MaxLevels)
        return false;
    Worker& worker = *m_workers.front();
    const bool loses = worker.DefenderLoses(b, k, 1);
    worker.Flush();
    return loses && !Stopped();
}

// Makes B[n]'s move j the key found: D[n] and A[n] follow it.
bool MateSolver::AcceptKey(int n, int j)
{
    SearchLevel& level = Level(n);
    level.attackerMoves.cursor = j;
    m_snapshot[static_cast<std::size_t>(n)].attackerCursor = j;
    rules::ApplyPackedMove(level.attacker, level.defender, level.attackerMoves.moves[j - 1]);
    level.defenderReplies.count = rules::LegalMoves(level.defender, level.defenderReplies);
    level.defenderReplies.cursor = 0;
    return true;
}

// Tries the top level's moves in list order from the one after the cursor.
bool MateSolver::SearchTopLevel(int n, bool fromNext)
{
    SearchLevel& level = Level(n);
    rules::MoveList& moves = level.attackerMoves;
    LevelSnapshot& snap = m_snapshot[static_cast<std::size_t>(n)];
    snap.attackerCount = moves.count;
    if (moves.count <= 0)
        return false;
    // What an earlier search of the same root learnt stays valid.
    const auto count = static_cast<std::size_t>(moves.count);
    if (m_rootResults.size() != count || m_rootKey != m_root.key || m_rootDepth != n) {
        m_rootResults.assign(count, RootUnknown);
        m_rootKey = m_root.key;
        m_rootDepth = n;
    }
    int j = std::max(fromNext ? moves.cursor + 1 : 1, 1);
    if (m_parallel) {
        for (; j <= moves.count; ++j) {
            const std::uint8_t known = m_rootResults[static_cast<std::size_t>(j - 1)];
            if (known == RootKey)
                return AcceptKey(n, j);
            if (known == RootUnknown)
                break;
        }
        if (j > moves.count) {
            moves.cursor = moves.count;
            return false;
        }
        const int key = SearchTopLevelParallel(n, j);
        if (Stopped())
            return false;
        if (key > 0)
            return AcceptKey(n, key);
        moves.cursor = moves.count;
        return false;
    }
    Worker& worker = *m_workers.front();
    for (; j <= moves.count; ++j) {
        moves.cursor = j;
        snap.attackerCursor = j;
        worker.Visit();
        SearchBoard after;
        MakeMove(m_root, after, MoveOf(moves.moves[j - 1]));
        const bool found = worker.DefenderLoses(after, n - 1, 1);
        worker.Flush();
        if (Stopped())
            return false;
        if (found)
            return AcceptKey(n, j);
    }
    return false;
}

// Hands the top level's moves from `first` on to the threads in list order; every move
// before the first key found is searched to the end, so the key is the one a single thread
// finds. A thread that finds no move left helps with the defences of the open ones. Returns
// the key's index, 0 when none.
int MateSolver::SearchTopLevelParallel(int n, int first)
{
    while (static_cast<int>(m_workers.size()) < m_threads)
        m_workers.push_back(std::make_unique<Worker>(*this, false, true));
    for (const auto& worker : m_workers) {
        for (Worker::Ply& p : worker->plies)
            p.killer = {};
    }
    const rules::MoveList& moves = Level(n).attackerMoves;
    const auto opens = std::make_unique<OpenMove[]>(static_cast<std::size_t>(moves.count));
    std::atomic<int> next { first };
    std::atomic<int> best { INT_MAX };
    // Helps with one open move that still has defences to hand out; false when none has.
    auto helpOne = [&](Worker& worker) {
        const int limit = std::min(moves.count, best.load(std::memory_order_relaxed));
        for (int j = first; j <= limit; ++j) {
            OpenMove& open = opens[static_cast<std::size_t>(j - 1)];
            if (open.ready.load() && !open.refuted.load() && open.next.load() < open.count) {
                worker.SearchDefences(open, n - 1);
                return true;
            }
        }
        return false;
    };
    auto work = [&](Worker& worker) {
        for (;;) {
            const int j = next.fetch_add(1, std::memory_order_relaxed);
            if (j > moves.count || j > best.load(std::memory_order_relaxed)
                || worker.StopRequested())
                break;
            if (worker.reports) {
                m_snapshot[static_cast<std::size_t>(n)].attackerCursor = j;
                Level(n).attackerMoves.cursor = j;
            }
            worker.Visit();
            OpenMove& open = opens[static_cast<std::size_t>(j - 1)];
            worker.OpenTopMove(open, MoveOf(moves.moves[j - 1]), n - 1);
            worker.SearchDefences(open, n - 1);
            // Defences handed out to helpers are waited for, helping elsewhere meanwhile.
            while (open.busy.load() != 0) {
                if (!helpOne(worker))
                    std::this_thread::yield();
            }
            if (worker.StopRequested())
                break;
            const bool found = !open.refuted.load();
            m_rootResults[static_cast<std::size_t>(j - 1)] = found ? RootKey : RootNoKey;
            if (found) {
                int seen = best.load(std::memory_order_relaxed);
                while (j < seen && !best.compare_exchange_weak(seen, j))
                    ;
            }
        }
        while (!worker.StopRequested() && helpOne(worker)) { }
        worker.Flush();
    };
    std::vector<std::thread> threads;
    threads.reserve(m_workers.size() - 1);
    for (std::size_t t = 1; t < m_workers.size(); ++t) {
        try {
            threads.emplace_back(work, std::ref(*m_workers[t]));
        } catch (const std::system_error&) {
            break; // fewer threads find the same keys
        }
    }
    work(*m_workers.front());
    for (std::thread& thread : threads)
        thread.join();
    const int key = best.load();
    return key == INT_MAX ? 0 : key;
}

// Plays a top-level move and lists its defences as DefenderLoses would try them (see
// KnownRefutation); a defence the cache knows to hold out refutes at once.
void MateSolver::Worker::OpenTopMove(OpenMove& open, Move move, int k)
{
    MakeMove(solver.m_root, open.after, move);
    const SearchBoard& b = open.after;
    const CheckInfo info = ComputeCheckInfo(b);
    const int n = GenerateLegalMoves(b, info, open.defences);
    Ply& p = plies[1];
    if (n == 0) {
        open.refuted.store(info.checkers == 0); // mate wins, stalemate does not
    } else {
        OrderByHistory(open.defences, n, b.side);
        if (KnownRefutation(b, open.defences, n, k, p, p.killer))
            open.refuted.store(true);
    }
    Snap(k + 1).defenderCount = n;
    open.count = n;
    open.ready.store(true);
}

// Searches the defences of an open move that no thread has taken yet, until none is left
// or one holds out.
void MateSolver::Worker::SearchDefences(OpenMove& open, int k)
{
    SearchBoard after;
    for (;;) {
        // Announced before taking, so a waiting owner never misses a defence in search.
        open.busy.fetch_add(1);
        const int i = open.next.fetch_add(1);
        if (i >= open.count || open.refuted.load() || StopRequested()) {
            open.busy.fetch_sub(1);
            return;
        }
        const Move defence = open.defences[i];
        Snap(k + 1).defenderCursor = i + 1;
        MakeMove(open.after, after, defence);
        Visit();
        abandon = &open.refuted;
        if (!AttackerWins(after, k, 2) && !StopRequested()) {
            open.refuted.store(true);
            plies[1].killer = defence;
            Refuted(open.after.side, defence, k);
        }
        abandon = nullptr;
        open.busy.fetch_sub(1);
    }
}

// Defender to move, the attacker having `k` moves left after this reply: true when every
// reply leads to a mate within them (a mate now counts, a stalemate never does).
bool MateSolver::Worker::DefenderLoses(const SearchBoard& b, int k, int ply)
{
    if (k < 1 || k > 2)
        return TryDefences(b, k, ply);
    const std::uint64_t question = LosesWithinQuestion * static_cast<std::uint64_t>(k);
    if (const std::optional<bool> known = Recall(b, question))
        return *known;
    const bool lost = TryDefences(b, k, ply);
    if (!StopRequested())
        Remember(b, question, lost);
    return lost;
}

// Tells whether one of the defences leads to a position the cache knows to hold out for `k`
// more attacker moves; that defence becomes the ply's killer. The slots load together before
// any is read. Else orders the defences for the search.
bool MateSolver::Worker::KnownRefutation(
    const SearchBoard& b, Move* defences, int n, int k, Ply& p, Move killer)
{
    SearchBoard after;
    for (int i = 0; i < n; ++i) {
        MakeMove(b, after, defences[i]);
        p.keys[i] = after.key;
        p.locks[i] = after.lock;
        solver.Prefetch(after.key);
    }
    // Else a refutation is sought first where its proof is cheap: a check leaves the
    // attacker only its evasions to try, a capture takes away a piece and its moves (the
    // bigger the piece, the more). The last refutation here comes next, then the quiet moves.
    // Within each group the defences that held out longest in a shorter search come first
    // (they often hold out again), and those the cache knows to lose go last of all.
    const CheckSquares cs = ComputeCheckSquares(b);
    std::uint16_t rank[MaxMoves];
    for (int i = 0; i < n; ++i) {
        const Move m = defences[i];
        int held = 0; // 0 unknown, else how long it held out
        bool loses = false;
        if (CacheEntry e; solver.Probe(p.keys[i], p.locks[i], e)) {
            const EntryData d = Unpack(e.data);
            if (d.refuted >= k) {
                p.killer = m;
                return true;
            }
            loses = d.proven && d.proven <= k;
            held = d.refuted;
        }
        int group;
        if (loses) {
            group = 40;
        } else {
            const int victim = std::abs(b.squares[m.to]);
            const int worth = CaptureWorth(victim);
            if (GivesCheck(b, cs, m))
                group = 4 - worth;
            else if (victim)
                group = 14 - worth;
            else if (m == killer)
                group = 20;
            else
                group = 30;
            if (m == killer)
                held = MaxPlies; // first of its group
        }
        rank[i] = static_cast<std::uint16_t>(group * 64 + (MaxPlies - std::min(held, MaxPlies)));
    }
    // Stable: equal ranks keep the history order.
    for (int i = 1; i < n; ++i) {
        const Move m = defences[i];
        const std::uint16_t r = rank[i];
        int j = i;
        for (; j > 0 && rank[j - 1] > r; --j) {
            defences[j] = defences[j - 1];
            rank[j] = rank[j - 1];
        }
        defences[j] = m;
        rank[j] = r;
    }
    return false;
}

// The search behind DefenderLoses' table.
bool MateSolver::Worker::TryDefences(const SearchBoard& b, int k, int ply)
{
    Ply& p = plies[ply];
    SearchBoard after;
    // The reply that refuted the previous attacker move here often refutes this one too:
    // tried before the other replies are even generated. Deeper, only when it gives check:
    // else the checks and captures, cheaper to prove, go before it (see KnownRefutation).
    const Move killer = p.killer;
    const CheckInfo info = ComputeCheckInfo(b);
    if (k == 0)
        return info.checkers && !HasLegalMove(b, info);
    LevelSnapshot& snap = Snap(k + 1);
    const bool triedKiller = killer.piece != 0 && IsLegalMove(b, info, killer)
        && (k < 2 || GivesCheck(b, ComputeCheckSquares(b), killer));
    if (triedKiller) {
        MakeMove(b, after, killer);
        Visit();
        if (!AttackerWins(after, k, ply + 1)) {
            Refuted(b.side, killer, k);
            return false;
        }
        if (StopRequested())
            return false;
    }
    const int n = GenerateLegalMoves(b, info, p.moves);
    snap.defenderCount = n;
    if (n == 0)
        return info.checkers != 0;
    if (k >= 2) {
        OrderByHistory(p.moves, n, b.side);
        if (KnownRefutation(b, p.moves, n, k, p, killer))
            return false;
    }
    for (int i = 0; i < n; ++i) {
        if (triedKiller && p.moves[i] == killer)
            continue;
        snap.defenderCursor = i + 1;
        MakeMove(b, after, p.moves[i]);
        Visit();
        if (!AttackerWins(after, k, ply + 1)) {
            if (!StopRequested()) {
                p.killer = p.moves[i];
                Refuted(b.side, p.moves[i], k);
            }
            return false;
        }
    }
    return !StopRequested();
}

// Attacker to move: true when some move forces mate within `k` moves.
bool MateSolver::Worker::AttackerWins(const SearchBoard& b, int k, int ply)
{
    if (k == 1)
        return MateInOne(b, ply);
    Move cachedBest {};
    if (CacheEntry e; solver.Probe(b, e)) {
        const EntryData d = Unpack(e.data);
        if (d.proven && d.proven <= k)
            return true;
        if (d.refuted >= k)
            return false;
        cachedBest = d.best;
    }
    const CheckInfo info = ComputeCheckInfo(b);
    Ply& p = plies[ply];
    const int n = GenerateLegalMoves(b, info, p.moves);
    LevelSnapshot& snap = Snap(k);
    snap.attackerCount = n;
    // Any order finds the same answer here; forcing moves first find it sooner.
    const CheckSquares cs = ComputeCheckSquares(b);
    std::uint8_t rank[MaxMoves];
    int buckets[5] = { 0, 0, 0, 0, 0 };
    for (int i = 0; i < n; ++i) {
        const Move m = p.moves[i];
        std::uint8_t r = 4;
        if (m == cachedBest)
            r = 0;
        else if (m == p.killer)
            r = 1; // the move that won after the previous defence here
        else if (GivesCheck(b, cs, m))
            r = 2;
        else if (b.squares[m.to] != 0 || m.kind == rules::MoveKind::Promotion)
            r = 3;
        rank[i] = r;
        ++buckets[r];
    }
    int start[5] = { 0 };
    for (int r = 1; r < 5; ++r)
        start[r] = start[r - 1] + buckets[r - 1];
    for (int i = 0; i < n; ++i)
        p.ordered[start[rank[i]]++] = p.moves[i];
    SearchBoard after;
    for (int i = 0; i < n; ++i) {
        snap.attackerCursor = i + 1;
        MakeMove(b, after, p.ordered[i]);
        Visit();
        if (DefenderLoses(after, k - 1, ply + 1)) {
            if (StopRequested())
                return false;
            p.killer = p.ordered[i];
            solver.Store(b, k, true, p.ordered[i]);
            return true;
        }
        if (StopRequested())
            return false;
    }
    solver.Store(b, k, false, {});
    return false;
}

// Attacker to move: true when some move mates at once.
bool MateSolver::Worker::MateInOne(const SearchBoard& b, int ply)
{
    if (const std::optional<bool> known = Recall(b, MateInOneQuestion))
        return *known;
    const bool mate = SearchMateInOne(b, ply);
    Remember(b, MateInOneQuestion, mate);
    return mate;
}

// The search behind MateInOne's table: only checking moves are played.
bool MateSolver::Worker::SearchMateInOne(const SearchBoard& b, int ply)
{
    const CheckInfo info = ComputeCheckInfo(b);
    const CheckSquares cs = ComputeCheckSquares(b);
    Ply& p = plies[ply];
    const int n = GenerateChecks(b, info, cs, p.moves);
    LevelSnapshot& snap = Snap(1);
    snap.attackerCount = n;
    // The mate that worked after the previous defence here often works after this one.
    for (int i = 1; i < n; ++i) {
        if (p.moves[i] == p.killer) {
            std::swap(p.moves[0], p.moves[i]);
            break;
        }
    }
    for (int i = 0; i < n; ++i) {
        snap.attackerCursor = i + 1;
        Visit();
        if (MatesAfter(b, p.moves[i])) {
            p.killer = p.moves[i];
            return true;
        }
    }
    return false;
}

void MateSolver::Prefetch(std::uint64_t key) const
{
    if (m_cache)
        __builtin_prefetch(&m_cache.get()[key & m_cacheMask]);
}

bool MateSolver::Probe(const SearchBoard& b, CacheEntry& entry) const
{
    return Probe(b.key, b.lock, entry);
}

bool MateSolver::Probe(std::uint64_t key, std::uint64_t lock, CacheEntry& entry) const
{
    if (!m_cache)
        return false;
    const CacheEntry& slot = m_cache.get()[key & m_cacheMask];
    entry.data = Load(slot.data);
    entry.check = Load(slot.check);
    entry.lock = Load(slot.lock);
    return (entry.check ^ entry.data) == key && entry.lock == lock
        && Unpack(entry.data).generation == m_generation;
}

void MateSolver::Store(const SearchBoard& b, int k, bool proven, Move best)
{
    if (!m_cache)
        return;
    CacheEntry old;
    EntryData d;
    if (Probe(b, old))
        d = Unpack(old.data);
    d.generation = m_generation;
    const auto depth = static_cast<std::uint8_t>(k);
    if (proven) {
        if (d.proven == 0 || depth < d.proven)
            d.proven = depth;
        d.best = best;
    } else if (depth > d.refuted) {
        d.refuted = depth;
    }
    CacheEntry& slot = m_cache.get()[b.key & m_cacheMask];
    const std::uint64_t data = Pack(d);
    Save(slot.data, data);
    Save(slot.check, b.key ^ data);
    Save(slot.lock, b.lock);
}

} // namespace solver
