/*
 * Builds at compile time the solver's attack tables and its occupancy-indexed sliding-piece
 * tables. BuildTables fills the knight, king and pawn sets and the eight rays, then derives the
 * between and line sets by walking each ray outward. BuildSliders reads Tables through RayAttacks
 * and BlockerMask, so Sliders must be defined after Tables. Rook entries and then bishop entries
 * share one attack array through a running offset. Each square's part of that array is indexed by
 * its masked blockers times its magic, shifted down.
 */
#include "solver/bitboards.h"

#include <bit>

namespace solver {

namespace {

// Direction d steps by this file and rank change. Directions 0–3 raise the square index (N +8, E
// +1, NE +9, NW +7), and d+4 is always the opposite of d, so directions 4–7 lower it.
constexpr int DirFile[8] = { 0, 1, 1, -1, 0, -1, -1, 1 };
constexpr int DirRank[8] = { 1, 0, 1, 1, -1, 0, -1, -1 };

// The set of on-board squares at the given offsets from a square.
constexpr Bitboard Steps(int sq, const int (&offsets)[8][2])
{
    // File and rank are checked separately, so a step never wraps from the h-file to the a-file.
    // For example, a knight on a1 (0) gets only c2 (10) and b3 (17).
    Bitboard set = 0;
    for (const auto& offset : offsets) {
        const int f = FileOfIndex(sq) + offset[0];
        const int r = RankOfIndex(sq) + offset[1];
        if (f >= 0 && f < 8 && r >= 0 && r < 8)
            set |= Bit(IndexOf(f, r));
    }
    return set;
}

constexpr int KnightOffsets[8][2]
    = { { 2, 1 }, { 2, -1 }, { -2, 1 }, { -2, -1 }, { 1, 2 }, { -1, 2 }, { 1, -2 }, { -1, -2 } };
constexpr int KingOffsets[8][2]
    = { { 1, 1 }, { 1, -1 }, { -1, 1 }, { -1, -1 }, { 0, 1 }, { 0, -1 }, { 1, 0 }, { -1, 0 } };

constexpr AttackTables BuildTables()
{
    AttackTables t {};
    for (int sq = 0; sq < 64; ++sq) {
        t.knight[sq] = Steps(sq, KnightOffsets);
        t.king[sq] = Steps(sq, KingOffsets);
        const int f = FileOfIndex(sq);
        const int r = RankOfIndex(sq);
        // White (0) attacks one rank up and black one rank down, on each side file that exists. A
        // white pawn on e4 (28) gets d5 (35) and f5 (37); a pawn on the last rank in its direction
        // gets nothing.
        for (int df : { -1, 1 }) {
            if (f + df < 0 || f + df > 7)
                continue;
            if (r < 7)
                t.pawn[0][sq] |= Bit(IndexOf(f + df, r + 1));
            if (r > 0)
                t.pawn[1][sq] |= Bit(IndexOf(f + df, r - 1));
        }
        // Each ray leaves out its starting square and runs to the board's edge; at the edge a ray
        // stays empty.
        for (int d = 0; d < 8; ++d) {
            for (int ff = f + DirFile[d], rr = r + DirRank[d];
                 ff >= 0 && ff < 8 && rr >= 0 && rr < 8; ff += DirFile[d], rr += DirRank[d])
                t.ray[d][sq] |= Bit(IndexOf(ff, rr));
        }
        t.rookReach[sq] = t.ray[0][sq] | t.ray[1][sq] | t.ray[4][sq] | t.ray[5][sq];
        t.bishopReach[sq] = t.ray[2][sq] | t.ray[3][sq] | t.ray[6][sq] | t.ray[7][sq];
    }
    // For each square a and each direction, the squares b on the ray are visited nearest first.
    // Pairs that share no line stay 0, as set by the zero-initialised table.
    for (int a = 0; a < 64; ++a) {
        for (int d = 0; d < 8; ++d) {
            Bitboard walked = 0;
            for (Bitboard ray = t.ray[d][a]; ray;) {
                // Walk outward in ray order so `walked` holds the squares passed so far.
                const int b = d < 4 ? PopLowest(ray) : HighestSquare(ray);
                // HighestSquare only reads the square, so on a decreasing ray the square is taken
                // out by hand. Without this the loop would never end.
                if (d >= 4)
                    ray ^= Bit(b);
                // From a1 going north, b = a2 gets 0 and b = a3 gets {a2}; b itself is added only
                // after its entry is written.
                t.between[a][b] = walked;
                // The same for every b in this direction: both opposite rays, with a itself.
                t.line[a][b] = t.ray[d][a] | t.ray[(d + 4) % 8][a] | Bit(a);
                walked |= Bit(b);
            }
        }
    }
    return t;
}

// Multipliers that map every blocker set of a square's lines to a distinct index (or to one
// shared with a set of the same attacks); found once by a random search and checked by the
// tests against the ray walk.
constexpr Bitboard RookMagics[64] = {
    0x8080102040008000ull,
    0x5440041000200048ull,
    0x008020008010000aull,
    0x0200084200100420ull,
    0x0200081020040200ull,
    0x0600019002002824ull,
    0x040050811008020cull,
    0x0100004881000126ull,
    0x0005800440008020ull,
    0x2882002042090880ull,
    0x0002802000801004ull,
    0x0240808010000800ull,
    0x4480800800040082ull,
    0x0408808004000200ull,
    0x00ba0004a8020001ull,
    0x1106000042040091ull,
    0x0020208010400080ull,
    0x0022060045028020ull,
    0x0020008020100080ull,
    0x0202020008102041ull,
    0x0c50808008000400ull,
    0x0068808002000400ull,
    0x00510400c8100201ull,
    0x400006000100a444ull,
    0x483424818008400aull,
    0x8840008080200040ull,
    0x0800100080802000ull,
    0x0440100080800800ull,
    0x4000080080040080ull,
    0x9124040080020080ull,
    0x0089000300040e00ull,
    0x080001020020488cull,
    0x9040002040800080ull,
    0x80d0002001400242ull,
    0x0000401901002002ull,
    0x0030220901001000ull,
    0x0080580005003100ull,
    0x0022006c0a001008ull,
    0x0802301144001248ull,
    0x0020010042000084ull,
    0x4ac0400084228004ull,
    0x0010004020004000ull,
    0x3110004020010100ull,
    0x0598100009050020ull,
    0x4200080011010004ull,
    0x0818020004008080ull,
    0x02a0708102040008ull,
    0x5201010080420004ull,
    0x100b124063800100ull,
    0x7808200240048980ull,
    0x8800200010008080ull,
    0x1099201001000900ull,
    0x0100050010080100ull,
    0x0400800200040080ull,
    0x2040280190020400ull,
    0x00100c0100608200ull,
    0x0000201241088202ull,
    0x1040002042801b01ull,
    0x0124090010200041ull,
    0x0831002004081001ull,
    0x2003000800021005ull,
    0x80010002040008c1ull,
    0x0208008122081004ull,
    0x4000008844002102ull,
};
constexpr Bitboard BishopMagics[64] = {
    0x0020011019010028ull,
    0x0122100912208000ull,
    0x1498082308200080ull,
    0x0004106600000000ull,
    0x2082021000405600ull,
    0x68508804c0820201ull,
    0xa004140422080010ull,
    0x0120402084202004ull,
    0x0000f0101014c080ull,
    0x014002300a022041ull,
    0x000084080a004020ull,
    0x2061949202010083ull,
    0x0407820210050008ull,
    0x00500101084008a2ull,
    0x2000040404420880ull,
    0x00090044041c0710ull,
    0x0804004030841140ull,
    0x002580a001240100ull,
    0x2081000214090200ull,
    0x0812022c01220050ull,
    0x0602001012100010ull,
    0x0003004080454024ull,
    0x0000400088084800ull,
    0x8000800040480850ull,
    0x1010040110602230ull,
    0x8428204002044d32ull,
    0x0340240028880200ull,
    0x1804080018220040ull,
    0x0c10101041004001ull,
    0x0422208008080100ull,
    0x0010810610941000ull,
    0x0302122002050140ull,
    0x8304104008054400ull,
    0x1000ac5003a45026ull,
    0x0202402080100508ull,
    0xc801042008040100ull,
    0x00400020210a0080ull,
    0x4010404200004104ull,
    0x0401180120008c00ull,
    0x0811450200110052ull,
    0xb10110825000a020ull,
    0x8104008405001050ull,
    0x0908094050030803ull,
    0x000414c204800804ull,
    0x2000202414004042ull,
    0x044001040020a100ull,
    0x0008100400440082ull,
    0x210101050a040102ull,
    0x8004442420080000ull,
    0x0906008421080000ull,
    0x0220208048081004ull,
    0x0000004084240800ull,
    0x00080020a0864200ull,
    0x40010484880e0000ull,
    0x9040100440808008ull,
    0x0010028089020002ull,
    0x100082004202c000ull,
    0x4049051042022000ull,
    0x010100010c110400ull,
    0x8200000b02208810ull,
    0x0000001008210100ull,
    0x0000180410241840ull,
    0x0880100401680a01ull,
    0x04021a0809040081ull,
};

// Indices into the ray table: the rook's four orthogonal directions and the bishop's four
// diagonals.
constexpr int RookDirections[4] = { 0, 1, 4, 5 };
constexpr int BishopDirections[4] = { 2, 3, 6, 7 };

} // namespace

// Computed by the compiler: the tables are part of the program's read-only data, loaded from
// the file as they are used rather than built at each start.
constexpr AttackTables Tables = BuildTables();

namespace {

// A slider's attacks along its rays: each ray up to and with its first blocker.
constexpr Bitboard RayAttacks(int sq, Bitboard occupied, const int (&directions)[4])
{
    // On an increasing ray the nearest blocker is the lowest square, on a decreasing ray the
    // highest. XOR with the ray beyond the blocker keeps the blocker itself. For a rook on a1
    // blocked at a4 (24): {8,16,24,…,56} ^ {32,…,56} = {8,16,24}.
    Bitboard attacks = 0;
    for (const int d : directions) {
        Bitboard ray = Tables.ray[d][sq];
        if (const Bitboard blockers = ray & occupied) {
            const int first = d < 4 ? LowestSquare(blockers) : HighestSquare(blockers);
            ray ^= Tables.ray[d][first];
        }
        attacks |= ray;
    }
    return attacks;
}

// The squares whose occupation can stop a slider on `sq`: its rays without their far ends.
constexpr Bitboard BlockerMask(int sq, const int (&directions)[4])
{
    // A far edge square never changes what the slider reaches, so it is left out; an empty ray is
    // skipped because HighestSquare and LowestSquare need a square. A rook on a1 gets 6 + 6 = 12
    // mask squares.
    Bitboard mask = 0;
    for (const int d : directions) {
        const Bitboard ray = Tables.ray[d][sq];
        if (ray)
            mask |= ray & ~Bit(d < 4 ? HighestSquare(ray) : LowestSquare(ray));
    }
    return mask;
}

constexpr void FillSliders(SliderTables& t, MagicEntry* entries, const Bitboard* magics,
    const int (&directions)[4], std::uint32_t& offset)
{
    // With n mask squares, shift is 64 − n, so the product's top n bits give an index from 0 to
    // 2^n − 1. A rook on a1 has n = 12, which gives 4096 entries.
    for (int sq = 0; sq < 64; ++sq) {
        MagicEntry& e = entries[sq];
        e.mask = BlockerMask(sq, directions);
        e.magic = magics[sq];
        e.shift = static_cast<std::uint8_t>(64 - std::popcount(e.mask));
        e.offset = offset;
        // Every subset of the mask (the carry-rippler walk), each at its magic index.
        Bitboard subset = 0;
        // do/while handles the empty subset first. (subset − mask) & mask steps through every
        // subset and returns to 0 after the full mask, which ends the loop.
        do {
            // Two subsets landing on one index would overwrite each other, so this relies on the
            // magics' rule that such subsets share their attacks.
            t.attacks[offset + ((subset * e.magic) >> e.shift)]
                = RayAttacks(sq, subset, directions);
            subset = (subset - e.mask) & e.mask;
        } while (subset);
        // Moves past this square's 2^n entries, so the next square's part starts right after.
        offset += std::uint32_t { 1 } << (64 - e.shift);
    }
}

// One offset runs through both calls, so the bishops' parts begin where the last rook's ends,
// filling the array's 102400 + 5248 entries.
constexpr SliderTables BuildSliders()
{
    SliderTables t {};
    std::uint32_t offset = 0;
    FillSliders(t, t.rook, RookMagics, RookDirections, offset);
    FillSliders(t, t.bishop, BishopMagics, BishopDirections, offset);
    return t;
}

} // namespace

// Its constant evaluation reads Tables, so it has to come after that definition in this file.
constexpr SliderTables Sliders = BuildSliders();

} // namespace solver
