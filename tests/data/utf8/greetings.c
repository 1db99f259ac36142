/* Greetings in six languages, printed as their characters. */
#include <stdio.h>

/* Français : « déjà vu », garçon, où, œuvre. */
static const char *fr = "Ça va";
// Deutsch: Größe, Übermäßig, straße.
static int größe = 42; /* Bezeichner bleibt Code */
/* Polski: zażółć gęślą jaźń. */
/* Ελληνικά: Καλημέρα κόσμε. */
// Русский: Съешь же ещё этих мягких булок.
/* 日本語: こんにちは、世界。 */
int main(void)
{
	puts("Emoji: 😀 in a string");	// tab before
	return 0;
}
