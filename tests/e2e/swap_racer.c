/* Exchanges two names again and again, as a process outside Wine can while
 * a program under Wine works below one of them: a directory and a link,
 * swapped with renameat2(RENAME_EXCHANGE) so that each name is always there.
 * Runs until the stop file exists (or for at most ten minutes), or for the
 * number of exchanges given.
 *   swap_racer A B STOP_FILE [COUNT] */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    fprintf(stderr, "usage: swap_racer A B STOP_FILE [COUNT]\n");
    return 2;
  }
  const time_t end = time(NULL) + 600;
  const unsigned long count = argc == 5 ? strtoul(argv[4], NULL, 10) : 0;
  const int batch = count != 0 && count < 1000 ? (int)count : 1000;
  unsigned long swaps = 0, failures = 0;
  while (access(argv[3], F_OK) != 0 && time(NULL) < end &&
         (count == 0 || swaps + failures < count)) {
    for (int i = 0; i < batch; ++i) {
      if (syscall(SYS_renameat2, AT_FDCWD, argv[1], AT_FDCWD, argv[2], RENAME_EXCHANGE) == 0)
        ++swaps;
      else
        ++failures;
    }
  }
  printf("swap_racer: %lu exchanges, %lu refused\n", swaps, failures);
  return 0;
}
