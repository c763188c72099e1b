package com.slimeworks.ads.fake;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;

/** How the fake networks answer: a script of words, on the calling thread or on several at once. */
final class Answers {
    private Answers() {}

    interface Word {
        void say(String word);
    }

    /** threads 0: here, now; n: on n new threads at once, each saying the whole script; joined. */
    static void play(String script, int threads, Word w) throws InterruptedException {
        String[] words = script.trim().isEmpty() ? new String[0] : script.trim().split("\\s+");
        if (threads == 0) {
            for (String word : words) w.say(word);
            return;
        }
        CountDownLatch start = new CountDownLatch(1);
        List<Thread> all = new ArrayList<>();
        for (int i = 0; i < threads; i++) {
            Thread t = new Thread(() -> {
                try {
                    start.await();
                } catch (InterruptedException e) {
                    return;
                }
                for (String word : words) w.say(word);
            }, "fake network " + i);
            t.start();
            all.add(t);
        }
        start.countDown();
        for (Thread t : all) t.join();
    }

    /** How many of the objects are still reachable after collecting garbage. */
    static int reachable(List<WeakReference<Object>> seen) {
        for (int i = 0; i < 5; i++) {
            System.gc();
            int n = 0;
            synchronized (seen) {
                for (WeakReference<Object> r : seen)
                    if (r.get() != null) n++;
            }
            if (n == 0) return 0;
            try {
                Thread.sleep(20);
            } catch (InterruptedException e) {
                break;
            }
        }
        int n = 0;
        synchronized (seen) {
            for (WeakReference<Object> r : seen)
                if (r.get() != null) n++;
        }
        return n;
    }

    /** Threads the VM knows of, attached native ones included. */
    static int threads() {
        return Thread.getAllStackTraces().size();
    }
}
