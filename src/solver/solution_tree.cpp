#include "solver/solution_tree.h"

#include "rules/notation.h"
#include "solver/genre_solver.h"
#include "solver/search_board.h"
#include "solver/solve_genre.h"

#include <algorithm>
#include <optional>
#include <ostream>

namespace solver {

namespace {

// The tree of a direct mate asks the mate solver; that of a self- or reflex-mate the genre
// solver, where the defender's mates end a line as the attacker's do in a direct mate.
class TreeBuilder {
public:
    TreeBuilder(MateSolver& solver, const TreeOptions& options, SolutionTree& tree)
        : m_solver(&solver)
        , m_options(options)
        , m_tree(tree)
    {
    }

    TreeBuilder(GenreSolver& solver, const TreeOptions& options, SolutionTree& tree)
        : m_genre(&solver)
        , m_options(options)
        , m_tree(tree)
    {
    }

    bool Stopped() const { return m_genre ? m_genre->Stopped() : m_solver->Stopped(); }

    // The attacker to move in `b` reaches its goal within k moves.
    bool AttackerWithin(const SearchBoard& b, int k)
    {
        return m_genre ? m_genre->AttackerWithin(b, k) : m_solver->AttackerMatesWithin(b, k);
    }

    // The attacker move that led to `after` reaches the goal within k moves, itself counted.
    bool MoveWithin(const SearchBoard& after, int k)
    {
        return m_genre ? m_genre->DefenderWithin(after, k)
                       : m_solver->DefenderLosesWithin(after, k - 1);
    }

    // The defences to list after an attacker move, in the program's order.
    std::vector<Move> DefencesOf(const SearchBoard& after) const
    {
        if (!m_genre)
            return LegalMovesOf(after);
        std::vector<Move> moves = m_genre->DefenderChoices(after);
        InListOrder(after, moves);
        return moves;
    }

    // A defence that ends the line by mating the attacker (self- and reflex-mates).
    bool DefenceMates(const SearchBoard& after, Move d) const
    {
        return m_genre && GenreSolver::Mates(after, d);
    }

    // Fills `out` with attacker move `m` from `before` that mates within `k` moves (itself
    // counted) as the solution's move `number`; defences in `skip` (a try's refutations) are
    // left out.
    void Attacker(const SearchBoard& before, Move m, int k, int number, TreeMove& out,
        const std::vector<Move>& skip = {})
    {
        out.move = PackedOf(m);
        out.text = Text(before, m);
        out.number = number;
        out.shortMate = number + k - 1 < m_tree.length;
        SearchBoard after;
        MakeMove(before, after, m);
        const CheckInfo info = ComputeCheckInfo(after);
        if (!HasLegalMove(after, info)) {
            out.mate = info.checkers != 0;
            return;
        }
        // A direct mate's last move mates; a self-mate's leaves the defender its mates.
        if (k < 2 && !m_genre)
            return;
        // A check threatens nothing: the defender cannot pass.
        if (info.checkers == 0 && k >= 2) {
            SearchBoard passed;
            MakeNullMove(after, passed);
            const std::optional<int> threat = Shortest(passed, k - 1);
            if (!threat)
                return;
            if (*threat == 0)
                out.zugzwang = true;
            else if (!Continuations(passed, *threat, number + 1, out.threat))
                return;
        }
        for (const Move d : DefencesOf(after)) {
            if (std::find(skip.begin(), skip.end(), d) != skip.end())
                continue;
            if (!Room())
                continue;
            TreeDefence defence;
            defence.move = PackedOf(d);
            defence.text = Text(after, d);
            if (DefenceMates(after, d)) {
                defence.mate = true;
                defence.shortMate = number < m_tree.length;
                out.defences.push_back(std::move(defence));
                continue;
            }
            SearchBoard replied;
            MakeMove(after, replied, d);
            const std::optional<int> mate = Shortest(replied, k - 1);
            if (!mate)
                return;
            if (*mate > 0 && !Continuations(replied, *mate, number + 1, defence.replies))
                return;
            defence.dual = defence.replies.size() > 1;
            out.defences.push_back(std::move(defence));
        }
    }

    // The defences of attacker move `m` that hold out for the rest of `k` moves, as soon as
    // there are more than `limit`; nullopt when stopped.
    std::optional<std::vector<Move>> Refutations(
        const SearchBoard& before, Move m, int k, std::size_t limit)
    {
        SearchBoard after;
        MakeMove(before, after, m);
        std::vector<Move> refutations;
        for (const Move d : DefencesOf(after)) {
            if (DefenceMates(after, d))
                continue;
            SearchBoard replied;
            MakeMove(after, replied, d);
            const bool met = k > 1 && AttackerWithin(replied, k - 1);
            if (Stopped())
                return std::nullopt;
            if (!met) {
                refutations.push_back(d);
                if (refutations.size() > limit)
                    break;
            }
        }
        return refutations;
    }

    // Counts a move of the tree; false (and counted as cut) when the cap is reached.
    bool Room()
    {
        if (m_tree.moves >= m_options.maxMoves) {
            ++m_tree.cut;
            return false;
        }
        ++m_tree.moves;
        return true;
    }

    // The legal moves in the order the program lists moves: the king's first, then piece by
    // piece from a1, a2, ... h8, each by target square (a promotion to a queen first).
    static std::vector<Move> LegalMovesOf(const SearchBoard& b)
    {
        Move buffer[MaxMoves];
        const int count = GenerateLegalMoves(b, ComputeCheckInfo(b), buffer);
        std::vector<Move> moves(buffer, buffer + count);
        InListOrder(b, moves);
        return moves;
    }

    static void InListOrder(const SearchBoard& b, std::vector<Move>& moves)
    {
        std::vector<std::pair<int, Move>> ranked;
        ranked.reserve(moves.size());
        for (const Move m : moves)
            ranked.emplace_back(Rank(b, m), m);
        std::sort(ranked.begin(), ranked.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
        for (std::size_t i = 0; i < moves.size(); ++i)
            moves[i] = ranked[i].second;
    }

    static int Rank(const SearchBoard& b, Move m)
    {
        static constexpr int PromotionOrder[7] = { 0, 1, 2, 0, 3, 0, 0 };
        const bool king = m.from == b.kingSquare[b.side];
        const int from = FileOfIndex(m.from) * 8 + RankOfIndex(m.from);
        const int to = FileOfIndex(m.to) * 8 + RankOfIndex(m.to);
        const int promotion
            = m.kind == rules::MoveKind::Promotion ? PromotionOrder[rules::KindOf(m.piece)] : 0;
        return ((king ? 0 : 1) << 16) | from << 10 | to << 4 | promotion;
    }

    static std::string Text(const SearchBoard& before, Move m)
    {
        std::string text = rules::PackedMoveNotation(NodeOfBoard(before), PackedOf(m));
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }

private:
    // The fewest moves 1..k in which the attacker to move in `b` mates, 0 when none; nullopt
    // when stopped.
    std::optional<int> Shortest(const SearchBoard& b, int k)
    {
        for (int m = 1; m <= k; ++m) {
            const bool mates = AttackerWithin(b, m);
            if (Stopped())
                return std::nullopt;
            if (mates)
                return m;
        }
        return 0;
    }

    // Every attacker move of `b` that mates within `m` moves, with its own tree; false when
    // stopped.
    bool Continuations(const SearchBoard& b, int m, int number, std::vector<TreeMove>& out)
    {
        // Searched in the generator's order (only checks for a mate at once), listed in the
        // program's.
        Move buffer[MaxMoves];
        const CheckInfo info = ComputeCheckInfo(b);
        const int count = m == 1 && !m_genre
            ? GenerateChecks(b, info, ComputeCheckSquares(b), buffer)
            : GenerateLegalMoves(b, info, buffer);
        std::vector<Move> winning;
        for (int i = 0; i < count; ++i) {
            SearchBoard after;
            MakeMove(b, after, buffer[i]);
            const bool mates = MoveWithin(after, m);
            if (Stopped())
                return false;
            if (mates)
                winning.push_back(buffer[i]);
        }
        InListOrder(b, winning);
        for (const Move a : winning) {
            if (!Room())
                continue;
            out.emplace_back();
            Attacker(b, a, m, number, out.back());
            if (Stopped())
                return false;
        }
        return true;
    }

    MateSolver* m_solver = nullptr;
    GenreSolver* m_genre = nullptr;
    const TreeOptions& m_options;
    SolutionTree& m_tree;
};

std::string LineText(const TreeMove& m, const TreeWords& words)
{
    return std::to_string(m.number) + "." + SolutionMoveText(m)
        + (m.shortMate ? std::string(" ") + words.shortMate : "");
}

void WriteAttacker(
    const TreeMove& m, const std::string& indent, const char* mark, std::ostream& out)
{
    out << indent << AttackerLineText(m, mark) << '\n';
    if (!m.threat.empty() && !AllMateAtOnce(m.threat)) {
        for (const TreeMove& t : m.threat)
            WriteAttacker(t, indent + "        ", "", out);
    }
    for (const TreeDefence& d : m.defences) {
        out << indent << "    " << DefenceLineText(d, m.number) << '\n';
        if (!AllMateAtOnce(d.replies)) {
            for (const TreeMove& r : d.replies)
                WriteAttacker(r, indent + "        ", "", out);
        }
    }
}

void WriteJsonString(const std::string& text, std::ostream& out)
{
    out << '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out << '\\' << c;
        } else if (byte < 0x20) {
            static constexpr char Hex[] = "0123456789abcdef";
            out << "\\u00" << Hex[byte >> 4] << Hex[byte & 15];
        } else {
            out << c;
        }
    }
    out << '"';
}

const char* Bool(bool value) { return value ? "true" : "false"; }

void WriteJsonMove(const TreeMove& m, std::ostream& out);

void WriteJsonMoves(const std::vector<TreeMove>& moves, std::ostream& out)
{
    out << '[';
    const char* separator = "";
    for (const TreeMove& m : moves) {
        out << separator;
        WriteJsonMove(m, out);
        separator = ", ";
    }
    out << ']';
}

void WriteJsonMove(const TreeMove& m, std::ostream& out)
{
    out << "{\"move\": \"" << FromToText(m.move) << "\", \"text\": ";
    WriteJsonString(m.text, out);
    out << ", \"mate\": " << Bool(m.mate) << ", \"short\": " << Bool(m.shortMate) << ", ";
    if (m.zugzwang) {
        out << "\"zugzwang\": true";
    } else {
        out << "\"threat\": ";
        WriteJsonMoves(m.threat, out);
    }
    out << ", \"defences\": [";
    const char* separator = "";
    for (const TreeDefence& d : m.defences) {
        out << separator << "{\"move\": \"" << FromToText(d.move) << "\", \"text\": ";
        WriteJsonString(d.text, out);
        // Only a self- or reflex-mate's defence mates: a direct mate's record stays as it was.
        if (d.mate)
            out << ", \"mate\": true, \"short\": " << Bool(d.shortMate);
        out << ", \"dual\": " << Bool(d.dual) << ", \"replies\": ";
        WriteJsonMoves(d.replies, out);
        out << '}';
        separator = ", ";
    }
    out << "]}";
}

} // namespace

bool AllMateAtOnce(const std::vector<TreeMove>& moves)
{
    return std::all_of(moves.begin(), moves.end(), [](const TreeMove& m) { return m.mate; });
}

std::string AttackerLineText(const TreeMove& m, const char* mark, const TreeWords& words)
{
    std::string line = std::to_string(m.number) + "." + SolutionMoveText(m) + mark;
    if (m.shortMate)
        line += std::string(" ") + words.shortMate;
    if (m.zugzwang)
        line += std::string(" ") + words.zugzwang;
    if (!m.threat.empty()) {
        line += std::string(" ") + words.threat;
        if (AllMateAtOnce(m.threat)) {
            for (const TreeMove& t : m.threat)
                line += " " + LineText(t, words);
        }
    }
    return line;
}

std::string DefenceLineText(const TreeDefence& d, int number, const TreeWords& words)
{
    std::string line = std::to_string(number) + "..." + DefenceMoveText(d);
    if (d.shortMate)
        line += std::string(" ") + words.shortMate;
    if (AllMateAtOnce(d.replies)) {
        for (const TreeMove& r : d.replies)
            line += " " + LineText(r, words);
    }
    if (d.dual)
        line += std::string(" ") + words.dual;
    return line;
}

void WriteTreeText(const SolutionTree& tree, std::ostream& out)
{
    for (const TreeMove& key : tree.keys)
        WriteAttacker(key, "", "!", out);
    for (const TreeTry& t : tree.tries) {
        WriteAttacker(t.move, "", "?", out);
        out << "    but";
        for (const std::string& text : t.refutationTexts)
            out << " 1..." << text << '!';
        out << '\n';
    }
    if (tree.cut > 0)
        out << "cut: " << tree.cut
            << " defences and continuations left out (the tree lists at most " << tree.moves
            << " moves)\n";
    if (tree.stopped)
        out << "stopped: the tree holds what was found before the stop\n";
}

void WriteTreeJson(const SolutionTree& tree, const TreeOptions& options, std::ostream& out)
{
    for (const TreeMove& key : tree.keys) {
        out << "{\"key\": ";
        WriteJsonMove(key, out);
        out << "}\n";
    }
    for (const TreeTry& t : tree.tries) {
        out << "{\"try\": ";
        WriteJsonMove(t.move, out);
        out << ", \"refutations\": [";
        const char* separator = "";
        for (const rules::PackedMove r : t.refutations) {
            out << separator << '"' << FromToText(r) << '"';
            separator = ", ";
        }
        out << "]}\n";
    }
    if (tree.cut > 0)
        out << "{\"cut\": " << tree.cut << ", \"limit\": " << options.maxMoves << "}\n";
    if (tree.stopped && tree.length > 0)
        out << "{\"stopped\": true, \"length\": " << tree.length << "}\n";
    else if (tree.stopped)
        out << "{\"stopped\": true}\n";
}

namespace {

// The trees of the keys found and the tries of a mate in `length` (the stated length when
// there is no key). Keys past a stop stay in the tree with their moves alone.
void GrowTree(TreeBuilder& builder, const SearchBoard& root,
    const std::vector<rules::PackedMove>& keys, int length, const TreeOptions& options,
    SolutionTree& tree)
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!builder.Room())
            continue;
        tree.keys.emplace_back();
        TreeMove& key = tree.keys.back();
        if (tree.stopped) {
            key.move = keys[i];
            key.text = TreeBuilder::Text(root, MoveOf(keys[i]));
            continue;
        }
        builder.Attacker(root, MoveOf(keys[i]), length, 1, key);
        tree.stopped = builder.Stopped();
    }
    if (!options.tries || tree.stopped)
        return;
    const auto limit = static_cast<std::size_t>(std::max(options.maxRefutations, 1));
    struct Found {
        Move move;
        std::vector<Move> refutations;
    };
    std::vector<Found> found;
    for (const Move m : TreeBuilder::LegalMovesOf(root)) {
        if (std::find(keys.begin(), keys.end(), PackedOf(m)) != keys.end())
            continue;
        std::optional<std::vector<Move>> refutations = builder.Refutations(root, m, length, limit);
        if (!refutations) {
            tree.stopped = true;
            return;
        }
        // No refutation at all is a stalemate, not a try.
        if (!refutations->empty() && refutations->size() <= limit)
            found.push_back({ m, std::move(*refutations) });
    }
    // The tries that fewest defences refute first.
    std::stable_sort(found.begin(), found.end(),
        [](const Found& a, const Found& b) { return a.refutations.size() < b.refutations.size(); });
    SearchBoard after;
    for (const Found& f : found) {
        if (!builder.Room())
            continue;
        TreeTry tried;
        builder.Attacker(root, f.move, length, 1, tried.move, f.refutations);
        if (builder.Stopped()) {
            tree.stopped = true;
            return;
        }
        MakeMove(root, after, f.move);
        for (const Move r : f.refutations) {
            tried.refutations.push_back(PackedOf(r));
            tried.refutationTexts.push_back(TreeBuilder::Text(after, r));
        }
        tree.tries.push_back(std::move(tried));
    }
}

// The start of a tree: the shortest solution's outcome taken over; the root position when
// the tree is to be grown (a solution, or tries asked for where there is none).
std::optional<SearchBoard> TreeRoot(const rules::PositionNode& start, const MateOutcome& outcome,
    const TreeOptions& options, SolutionTree& tree)
{
    tree.status = outcome.status;
    tree.length = outcome.length;
    tree.error = outcome.error;
    tree.stopped = outcome.status == MateStatus::Stopped;
    if (tree.stopped && outcome.length > 0)
        tree.status = MateStatus::Solved; // the keys found so far, and their length
    const bool grow = (outcome.status == MateStatus::Solved && !outcome.keys.empty())
        || (outcome.status == MateStatus::NotSolvable && options.tries);
    if (!grow && !(tree.stopped && !outcome.keys.empty()))
        return std::nullopt;
    std::string why;
    std::optional<SearchBoard> root = BoardFromNode(start, &why);
    if (!root) {
        tree.status = MateStatus::BadPosition;
        tree.error = why;
    }
    return root;
}

} // namespace

SolutionTree BuildSolutionTree(
    MateSolver& solver, const rules::PositionNode& start, int n, const TreeOptions& options)
{
    SolutionTree tree;
    const MateOutcome outcome = SolveMate(solver, start, n, true);
    const std::optional<SearchBoard> root = TreeRoot(start, outcome, options, tree);
    if (!root)
        return tree;
    if (!tree.stopped)
        solver.BeginQuestions();
    TreeBuilder builder(solver, options, tree);
    GrowTree(builder, *root, outcome.keys, tree.length > 0 ? tree.length : n, options, tree);
    return tree;
}

SolutionTree BuildGenreTree(GenreSolver& solver, const rules::PositionNode& start,
    const Stipulation& stipulation, const TreeOptions& options)
{
    SolutionTree tree;
    const MateOutcome outcome = SolveGenreKeys(solver, start, stipulation, true);
    const std::optional<SearchBoard> root = TreeRoot(start, outcome, options, tree);
    if (!root)
        return tree;
    if (!tree.stopped)
        solver.Begin();
    // A reflex-mate's attacker that can mate must: no other first move is a try.
    TreeOptions grown = options;
    if (stipulation.genre == Genre::Reflex && GenreSolver::CanMateAtOnce(*root))
        grown.tries = false;
    TreeBuilder builder(solver, grown, tree);
    GrowTree(builder, *root, outcome.keys, tree.length > 0 ? tree.length : stipulation.moves, grown,
        tree);
    return tree;
}

namespace {

std::string MateText(std::string text)
{
    if (!text.empty() && text.back() == '+')
        text.pop_back();
    return text + " #";
}

} // namespace

std::string SolutionMoveText(const TreeMove& move)
{
    return move.mate ? MateText(move.text) : move.text;
}

std::string DefenceMoveText(const TreeDefence& defence)
{
    return defence.mate ? MateText(defence.text) : defence.text;
}

} // namespace solver
