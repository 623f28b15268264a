#!/usr/bin/perl
# Prints a table as Perl's XBase reads it, in the form of `tessarin-dbf dump`.
use strict;
use warnings;
use XBase;
use Encode qw(decode);

binmode STDOUT, ':encoding(UTF-8)';

my $table = XBase->new($ARGV[0]) or die XBase->errstr;
my @names = $table->field_names;
my @types = $table->field_types;
my @decimals = $table->field_decimals;
for my $n (0 .. $table->last_record) {
    my ($deleted, @values) = $table->get_record_nf($n, 0 .. $#names);
    next if $deleted;
    my @out;
    for my $i (0 .. $#names) {
        my ($t, $v) = ($types[$i], $values[$i]);
        if ($t eq 'N' || $t eq 'F') {
            push @out, sprintf('%.*f', $decimals[$i] || 0, defined $v && $v ne '' ? $v : 0);
        } elsif ($t eq 'L') {
            push @out, ($v ? 'T' : 'F');
        } elsif ($t eq 'D') {
            push @out, (defined $v ? $v : '');
        } elsif ($t eq 'M') {
            $v = defined $v ? decode('cp1252', $v) : '';
            $v =~ s/\r\n|\n|\r/\\n/g;
            push @out, $v;
        } else {
            $v = defined $v ? decode('cp1252', $v) : '';
            $v =~ s/ +$//;
            push @out, $v;
        }
    }
    print join("\t", $n + 1, @out), "\n";
}
