/*
 * wordfreq.c - count how often each word appears on standard input.
 *
 * Words are runs of letters; case is folded so that "The" and "the"
 * count as one word.  The table grows as needed.
 */
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_WORD 64 /* longer words are cut */

struct entry {
	char word[MAX_WORD];
	unsigned long count;
};

static struct entry *table; /* sorted by word */
static size_t used, room;

/* Finds word in the table, adding it when it is new. */
static struct entry *lookup(const char *word)
{
	size_t lo = 0, hi = used;

	while (lo < hi) {
		size_t mid = (lo + hi) / 2;
		int cmp = strcmp(word, table[mid].word);
		if (cmp == 0)
			return &table[mid];
		if (cmp < 0)
			hi = mid;
		else
			lo = mid + 1;
	}
	if (used == room) {
		room = room ? room * 2 : 256;
		table = realloc(table, room * sizeof *table);
		if (!table) {
			perror("wordfreq");
			exit(1);
		}
	}
	memmove(&table[lo + 1], &table[lo], (used - lo) * sizeof *table);
	strcpy(table[lo].word, word);
	table[lo].count = 0;
	used++;
	return &table[lo];
}

int main(void)
{
	char word[MAX_WORD];
	size_t len = 0;
	int c;

	while ((c = getchar()) != EOF) {
		if (isalpha(c)) {
			if (len < MAX_WORD - 1)
				word[len++] = (char)tolower(c);
			continue;
		}
		if (len > 0) { // end of a word
			word[len] = '\0';
			lookup(word)->count++;
			len = 0;
		}
	}
	for (size_t i = 0; i < used; i++)
		printf("%8lu %s\n", table[i].count, table[i].word);
	free(table);
	return 0;
}
