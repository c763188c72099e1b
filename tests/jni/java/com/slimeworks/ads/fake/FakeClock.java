package com.slimeworks.ads.fake;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * Time for the whole-round fakes: the test moves it on with the game's real-time clock every
 * frame. What falls due runs on the networks' own threads (a pool), one answer after the
 * other in the order it fell due, and is over before advance returns, so a round is the same
 * every time.
 */
public final class FakeClock {
    private static final class Task {
        final double at;
        final long seq;
        final Runnable run;

        Task(double at, long seq, Runnable run) {
            this.at = at;
            this.seq = seq;
            this.run = run;
        }
    }

    private final List<Task> tasks = new ArrayList<>();
    private final AtomicInteger names = new AtomicInteger();
    private final ExecutorService pool = Executors.newFixedThreadPool(3, r -> {
        Thread t = new Thread(r, "fake network pool " + names.incrementAndGet());
        t.setDaemon(true);
        return t;
    });
    private double now;
    private long seq;

    public synchronized void after(double seconds, Runnable r) {
        tasks.add(new Task(now + seconds, seq++, r));
    }

    public void advance(double to) throws Exception {
        while (true) {
            Task next = null;
            synchronized (this) {
                now = Math.max(now, to);
                for (Task t : tasks)
                    if (t.at <= now && (next == null || t.at < next.at || (t.at == next.at && t.seq < next.seq)))
                        next = t;
                if (next == null) return;
                tasks.remove(next);
            }
            pool.submit(next.run).get();
        }
    }
}
