"""The test's own model of the puzzle: moves named like the game's buttons,
and a solver for boards read back from screenshots."""
import heapq

SOLVED = tuple(list(range(1, 16)) + [0])

# A key moves a piece that way, so the hole goes the other way.
HOLE_STEP = {"Up": 4, "Down": -4, "Left": 1, "Right": -1}


def move(board, key):
    """The board after pressing key, or None when the move is against the edge."""
    hole = board.index(0)
    target = hole + HOLE_STEP[key]
    if key in ("Up", "Down") and not 0 <= target < 16:
        return None
    if key in ("Left", "Right") and target // 4 != hole // 4:
        return None
    cells = list(board)
    cells[hole], cells[target] = cells[target], 0
    return tuple(cells)


def play(board, keys):
    """Applies keys in turn; returns the board and how many moves counted."""
    counted = 0
    for key in keys:
        after = move(board, key)
        if after is not None:
            board, counted = after, counted + 1
    return board, counted


def distance(board):
    """Manhattan distance plus linear conflicts: a fair guide, not a bound we rely on."""
    total = 0
    for index, piece in enumerate(board):
        if piece:
            goal = piece - 1
            total += abs(index // 4 - goal // 4) + abs(index % 4 - goal % 4)
    for line in range(4):
        for along_rows in (True, False):
            cells = [line * 4 + i for i in range(4)] if along_rows else [i * 4 + line for i in range(4)]
            goals = [board[c] - 1 for c in cells if board[c] and
                     ((board[c] - 1) // 4 == line if along_rows else (board[c] - 1) % 4 == line)]
            keys = [g % 4 if along_rows else g // 4 for g in goals]
            total += 2 * sum(1 for i in range(len(keys)) for j in range(i + 1, len(keys)) if keys[i] > keys[j])
    return total


def solve(board, weight=3):
    """Weighted A*: a short, not always shortest, list of keys that solves the board."""
    board = tuple(board)
    frontier = [(weight * distance(board), 0, board)]
    came_from = {board: None}
    cost = {board: 0}
    while frontier:
        _, g, current = heapq.heappop(frontier)
        if current == SOLVED:
            keys = []
            while came_from[current]:
                previous, key = came_from[current]
                keys.append(key)
                current = previous
            return keys[::-1]
        if g > cost[current]:
            continue
        for key in HOLE_STEP:
            after = move(current, key)
            if after is not None and g + 1 < cost.get(after, 1 << 30):
                cost[after] = g + 1
                came_from[after] = (current, key)
                heapq.heappush(frontier, (g + 1 + weight * distance(after), g + 1, after))
    raise ValueError("this board cannot be solved")
